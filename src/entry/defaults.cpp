// The defaults screen and the palette screen, full-screen forms over their own frame.
#include "entry/defaults.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "entry/fields.h"
#include "entry/pages.h"
#include "frame/fkeyline.h"
#include "frame/kobhelp.h"
#include "frame/screenframe.h"
#include "frame/version.h"
#include "term/conout.h"
#include "term/formedit.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/sjtext.h"
#include "term/stroke.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr const char* defaults_title = "   デ フ ォ ル ト デ ー タ の 設 定   ";
constexpr const char* palette_title = "   パ レ ッ ト 色 の 変 更   ";
constexpr const char* palette_bottom =
    " １６進３桁で入力して下さい｡ [HOME] or [SHFT+HOME]で変更色の確認が出来ます｡ ";
constexpr const char* hide_prompt = " 何かキーを入力して下さい。 ";
constexpr int form_keyset = 4, after_keyset = 3;
constexpr int label_col = 4;
constexpr int title_row = 2;
constexpr int title_col = 20;
// The legend stands after the whole title (each byte of it one column), never over its end.
constexpr int legend_col = title_col + static_cast<int>(std::char_traits<char>::length(defaults_title));
constexpr uint8_t attr_green = 0x81;

// The entry fields items 1 to 7 edit, with the width the form gives them (0: the field's own).
struct defaultitem {
  const char* label;
  int field;
  int width;
};
constexpr defaultitem default_items[] = {
    {"His RS    [HIR=]:", f_hisrst, 2}, {"His No.   [HIN=]:", f_sentno, 0}, {"My  RS    [MYR=]:", f_myrst, 2},
    {"Freqency  [FRQ=]:", f_freq, 0},   {"Mode      [MOD=]:", f_mode, 0},   {"QSL       [QSL=]:", f_qsl, 0},
    {"Remarks 1 [RMK=]:", f_remarks, 0},
};
constexpr int item_value_col = label_col + 17;
constexpr const char* timer_label = "Timer set       :   :";
constexpr const char* repeat_label =
    "Rpt.[RSA=]:                       000: ﾘﾋﾟｰﾄ無し  005～999: ﾘﾋﾟｰﾄ間隔(秒)";
constexpr int memory_width = 60;
constexpr int memories = 9;

// Labels of the palette entries the screens use.
constexpr const char* palette_names[16] = {
    "           ", "           ", "番号部色   ", "ﾌﾚｰﾑ色     ", "           ", "           ",
    "ﾏｳｽ色      ", "文字色     ", "ﾊﾞｯｸ色 1   ", "ﾊﾞｯｸ色 2   ", "ﾊﾞｯｸ色 3   ", "ｽﾘｰﾌﾟ色    ",
    "           ", "ｱｸﾃｨﾌﾞ色   ", "罫線色     ", "ﾀｲﾄﾙ色     ",
};
constexpr int palette_top = 4;
constexpr int palette_value_col = label_col + 18;
constexpr int swatch_col = palette_value_col + 5;
constexpr int swatch_cols = 6;

std::string colours_of(const cfgdata& c) { return std::string(c.ic.begin(), c.ic.end()); }

// The full-screen frame: the layer framed whole, KOB in stroke text and the version at the top.
void fullframe(kobctx& k) {
  layout_switch(k, 1);
  graphics& g = k.m.gr;
  g.fillbox(0, 0, gr_width - 1, gr_height - 1, 3);
  g.fillbox(8, 36, gr_width - 9, gr_height - 21, 8);
  stroke_text(k.m, 8, 2, 0, "KOB", 48, 30, 15, 15);
  putstr_at(k.m, 70, 0, std::string("Ver ") + kob_version, attr_white);
}

// The entry layout and its frame again.
void entryframe(kobctx& k) {
  k.m.gr.fillbox(0, 0, gr_width - 1, gr_height - 1, 0);
  layout_switch(k, 0);
  screen_frame(k);
}

void legend(kobctx& k) {
  const char* names[] = {"漢字", "半角", "英数", "数字"};
  for (int i = 0; i < 4; ++i) putstr_at(k.m, legend_col + 6 * i, title_row, names[i], k.cfg.ic[i]);
}

}  // namespace

int16_t defaults_interval(const std::string& text) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  return v >= 5 && v <= 999 ? static_cast<int16_t>(v) : 0;
}

std::string bcd_text(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2.2x", v);
  return buf;
}

uint8_t bcd_from_text(const std::string& text, uint8_t old) {
  unsigned v = 0;
  if (std::sscanf(text.c_str(), "%x", &v) != 1) return old;
  return static_cast<uint8_t>(v);
}

void defaults_screen(kobctx& k) {
  cfgdata& c = k.cfg;
  logrec& d = k.pages[kobctx::defaults_page];
  bool cw = cw_on(c);
  text_save(k.t, 0, 0, screen_cols - 1, screen_rows - 1);
  cls(k.m);
  fullframe(k);

  std::vector<std::string> values;
  values.reserve(7 + 3 + memories);
  for (const defaultitem& it : default_items) values.emplace_back(d.get(it.field));
  values.push_back(bcd_text(k.frame.alarm_hour));
  values.push_back(bcd_text(k.frame.alarm_minute));
  char interval[8];
  std::snprintf(interval, sizeof interval, "%3.3d", c.rsa);
  values.emplace_back(interval);
  for (int i = 0; i < memories; ++i) values.push_back(c.rmem[i]);

  // One row an item from the top third down; without CW every second row.
  int step = cw ? 1 : 2, row = cw ? 4 : 5;
  std::vector<formitem> items;
  for (size_t i = 0; i < std::size(default_items); ++i, row += step) {
    const defaultitem& it = default_items[i];
    int width = it.width ? it.width : field_stored(c, it.field);
    items.push_back({it.label, &values[i], label_col, item_value_col, row, width, 1, field_class(c, it.field)});
  }
  items.push_back({timer_label, &values[7], label_col, item_value_col, row, 2, 1, -3});
  items.push_back({"", &values[8], item_value_col + 3, item_value_col + 4, row, 2, 1, -3});
  row += step;
  if (cw) {
    items.push_back({repeat_label, &values[9], label_col, label_col + 11, row++, 3, 1, -3});
    for (int i = 0; i < memories; ++i) {
      char label[24];
      std::snprintf(label, sizeof label, "F･%d [R0%d=]:", i + 1, i + 1);
      items.push_back({label, &values[10 + i], label_col, label_col + 11, row++, memory_width, 1, 1});
    }
  }
  putstr_at(k.m, title_col, title_row, defaults_title, attr_green);
  legend(k);

  uint16_t exits = exitkey::help | (c.pas == 1 ? exitkey::shift_home : 0);
  std::string colours = colours_of(c);
  int key;
  k.t.editor.formstart_fixed = 0;
  for (;;) {
    fkey_set(k, form_keyset);
    key = formedit_fixed(k.t, items, fkeys_all, exits, colours);
    fkey_set(k, after_keyset);
    if (key != fskey::help) break;
    kob_help(k, {helpno::defaults, help_last});
    layout_switch(k, 1);
    // Back on the item HELP was pressed on.
    k.t.editor.formstart_fixed += 100;
  }
  if (key == fskey::shifthome && c.pas == 1) palette_screen(k);

  for (size_t i = 0; i < std::size(default_items); ++i) d.set(default_items[i].field, values[i]);
  if (cw) {
    c.rsa = defaults_interval(values[9]);
    for (int i = 0; i < memories; ++i) c.rmem[i] = rtrimmed(values[10 + i]);
  }
  for (int p = 0; p < entry_pages; ++p)
    if (field_blank(k.pages[p].get(f_call))) page_new(k, p);
  k.frame.alarm_hour = bcd_from_text(values[7], k.frame.alarm_hour);
  k.frame.alarm_minute = bcd_from_text(values[8], k.frame.alarm_minute);

  entryframe(k);
  fkey_set(k, 0);
  text_restore(k.t, 0);
}

void palette_screen(kobctx& k) {
  cfgdata& c = k.cfg;
  std::vector<std::string> values(16);
  std::vector<formitem> items;
  for (int i = 0; i < 16; ++i) {
    char label[40];
    std::snprintf(label, sizeof label, "%s[P%02d=]:", palette_names[i], i);
    items.push_back({label, &values[i], label_col, palette_value_col, palette_top + i, 3, 1, -2});
  }
  std::string colours = colours_of(c);
  for (;;) {
    cls(k.m);
    fkeyline(k);
    putstr_at(k.m, 20, title_row, palette_title, attr_green);
    putstr_at(k.m, palette_value_col, palette_top - 1, "G", 0x81);
    putstr_at(k.m, palette_value_col + 1, palette_top - 1, "R", 0x41);
    putstr_at(k.m, palette_value_col + 2, palette_top - 1, "B", 0x21);
    putstr_at(k.m, 0, screen_rows - 2, palette_bottom, attr_white);
    for (int i = 0; i < 16; ++i) {
      char v[8];
      std::snprintf(v, sizeof v, "%3.3X", c.pal[i] & 0xFFF);
      values[i] = v;
      int y = (palette_top + i) * 16;
      k.m.gr.fillbox(swatch_col * 8, y + 2, (swatch_col + swatch_cols) * 8 - 1, y + 13, i);
    }
    int key = formedit_fixed(k.t, items, fkeys_all, exitkey::home | exitkey::shift_home, colours);
    for (int i = 0; i < 16; ++i) {
      unsigned v = 0;
      if (std::sscanf(values[i].c_str(), "%x", &v) == 1) c.pal[i] = static_cast<int16_t>(v & 0xFFF);
      k.m.gr.set_palette(i, static_cast<uint16_t>(c.pal[i]));
    }
    if (key == fskey::home) {
      // The colours alone: the graphics layer under an empty text screen until a key.
      text_save(k.t, 0, 0, screen_cols - 1, screen_rows - 1);
      cls(k.m);
      layout_switch(k, 0);
      // No key line while the text is hidden: the idle service would draw it again over the
      // prompt on the bottom row.
      k.frame.keylinerow = 0;
      putstr_at(k.m, 26, screen_rows - 1, hide_prompt, attr_reverse_white);
      getkey(k.t);
      layout_switch(k, 1);
      text_restore(k.t, 0);
      continue;
    }
    if (key != fskey::shifthome) break;
  }
}

}  // namespace kob
