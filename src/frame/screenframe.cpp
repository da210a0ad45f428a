// The entry screen's frame, column titles and title row; the two layouts.
#include "frame/screenframe.h"

#include "frame/entryform.h"
#include "frame/idle.h"
#include "frame/version.h"
#include "term/conout.h"

namespace kob {
namespace {

constexpr int row_dots = 16;

// Rows here count from 1, as the settings do.
void band(graphics& g, int firstrow, int lastrow, int colour, int x1 = 3, int x2 = 636) {
  if (lastrow < firstrow) return;
  g.fillbox(x1, (firstrow - 1) * row_dots, x2, lastrow * row_dots - 1, colour);
}

// The titles stand in the text layer so that the terminal shows them as sharp characters:
// dark letters on the ruled-line bands, the name in yellow on the frame.
constexpr uint8_t attr_title = attr_black;
constexpr uint8_t attr_name = 0xC1;  // yellow

constexpr const char* title1 =
    "Call       Date     Time  His RST & No   My RST & No.   Freq Mod Code   G.L.";
constexpr const char* title2 = "      /      /  /     :";
constexpr const char* title3 =
    "QRA          QTH                        QSL RMKS                           CSD";

// The title row's places, left to right, none inside another.
constexpr const char* title_name = "ＫＯＢ";
constexpr int title_name_width = 6;
static_assert(clock_col + clock_width <= title_cluster_col);
static_assert(title_cluster_col <= title_name_col &&
              title_name_col + title_name_width <= title_cluster_col + title_cluster_width);
static_assert(title_cluster_col + title_cluster_width <= title_band_col);
static_assert(title_band_col + title_band_width <= period_col);
static_assert(period_col + period_width <= title_net_col);
static_assert(title_net_col + title_net_width <= screen_cols);

}  // namespace

void screen_frame(const framectx& k) {
  const cfgdata& c = k.cfg;
  graphics& g = k.m.gr;
  g.fillbox(0, (c.ttp - 1) * row_dots, gr_width - 1, c.cmp * row_dots - 1, palrole::frame);
  band(g, c.ttp + 1, c.cmp - 1, palrole::background1);
  band(g, c.nop, c.nop, palrole::number);
  band(g, c.nop + 1, c.nop + 4, palrole::background2);
  band(g, c.hap, c.uzp - 1, palrole::background2);
  if (cw_on(c)) band(g, c.rsp, c.cmp - 1, palrole::background2);
  // The column-title rows are bands of the ruled-line colour: the terminal shows colours per
  // half cell, so thin rules would not show.
  band(g, c.nop + 1, c.nop + 1, palrole::ruled);
  band(g, c.nop + 3, c.nop + 3, palrole::ruled);

  if (c.pas == 1)
    for (int i = 0; i < 16; ++i) g.set_palette(i, static_cast<uint16_t>(c.pal[i]));
}

void frame_titles(const framectx& k) {
  const cfgdata& c = k.cfg;
  putstr_at(k.m, 1, c.nop, title1, attr_title);
  putstr_at(k.m, 1, c.nop + 1, title2, attr_white);
  putstr_at(k.m, 1, c.nop + 2, title3, attr_title);
  if (k.frame().titlename) putstr_at(k.m, title_name_col, c.ttp - 1, title_name, attr_name);
  putstr_at(k.m, 57, c.ttp - 1, "V.", attr_name);
  putstr_at(k.m, 59, c.ttp - 1, kob_version, attr_name);
  period_draw(k, k.m.clk.now());
}

void layout_switch(framectx& k, int full) {
  clock_blank(k);
  int keyrow = k.frame().keylinerow - 1;
  if (textscreen::inside(0, keyrow))
    for (int col = 0; col < screen_cols; ++col)
      k.m.scr.put_single(col, keyrow, ' ', k.m.scr.at(col, keyrow).attr);
  k.frame().clockrow = static_cast<int16_t>(full ? 1 : k.cfg.ttp);
  k.frame().keylinerow = static_cast<int16_t>(full ? 25 : k.cfg.cmp);
  if (cw_on(k.cfg)) k.frame().terminal = full ? cwterm::hidden : cwterm::visible;
}

}  // namespace kob
