// Building dupetable entries and the two live tests on them: worked before, and new multiplier.
#include "logstore/dupecheck.h"

#include <string>

#include "frame/kobctx.h"
#include "logstore/bandtab.h"
#include "cfg/callpack.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "logstore/multkey.h"
#include "term/conout.h"
#include "term/waits.h"

namespace kob {
namespace {

// Where the multiplier fields stand on the entry screen: first data row of the form (NOP= + 2),
// columns from 1, and their shown widths.
struct fieldspot {
  int col;
  int width;
};
constexpr fieldspot callspot{2, 6};
constexpr fieldspot rcvdspot{46, 11};

constexpr int nolimit = 1000;  // the worked-before limit before a dupe is seen

std::string_view part(std::string_view line, int col, int width) {
  if (col >= static_cast<int>(line.size())) return {};
  return line.substr(col, width);
}

bool blankfirst(std::string_view text) { return text.empty() || text[0] == ' '; }

}  // namespace

unsigned char dupe_bandbyte(int cwf, std::string_view line) {
  int code = bandcode(part(line, logline_col(f_freq), 4));
  bool cw = cwf == 1 && mode_iscw_dupe(part(line, logline_col(f_mode), 3));
  return static_cast<unsigned char>(code | (cw ? band_cwflag : 0));
}

void dupeset(kobctx& k, int n, std::string_view line) {
  if (n > k.log.capacity()) fatal(k, msg_capacity);
  if (n < 1) return;
  dupeentry& e = k.log.dupetable[n - 1];
  e = dupeentry{};
  e.setcall(callpack(part(line, 0, 6)));
  e.setrecno(static_cast<uint16_t>(n));
  if (part(line, logline_col(f_csd), 1) == "C") {
    e.setband(dupe_bandbyte(k.cfg.cwf, line));
    e.setkeyflag(multkey(k.cfg.mmd, k.cfg.ccc, part(line, logline_col(f_rcvdno), 26), part(line, 0, 6))
                     .keyflag());
  } else {
    e.setband(0);
    e.setkeyflag("         ");
  }
}

void logfind(kobctx& k, std::string_view line) {
  const cfgdata& c = k.cfg;
  int top = c.hcp - 1;
  int bottom = top + c.hch - 1;
  if (c.hch < 1) return;
  fill_char(k.m, 0, top, screen_cols - 1, bottom, ' ');
  uint32_t call = callpack(part(line, 0, 6));
  unsigned char band = dupe_bandbyte(c.cwf, line);
  int limit = nolimit;
  int shown = 0;
  bool dupeseen = false;
  for (int i = 0; i < k.log.logcount && i < static_cast<int>(k.log.dupetable.size()); ++i) {
    const dupeentry& e = k.log.dupetable[i];
    if (e.call() != call) continue;
    std::string rec = logread(k, logreader::logfind, i + 1);
    uint8_t attr = c.hce;
    if (e.band() == 0) {
      attr = c.hcs;
    } else if (e.band() == band) {
      attr = static_cast<uint8_t>(c.hcd | attrbit::visible | attrbit::blink);
      if (c.dbz == 1) beep(k.m, 2);
      if (!dupeseen) {
        dupeseen = true;
        limit = shown + c.hch - 1;
      }
    }
    scroll_up(k.m, 0, top, screen_cols - 1, bottom, 0);
    putstr_at(k.m, 1, bottom, logshow(i + 1, rec), attr);
    if (++shown > limit) break;
  }
}

void newmult_check(kobctx& k, const logrec& page, multform form) {
  const cfgdata& c = k.cfg;
  bool fromcall = mmd_fromcall(c.mmd);
  if (form == multform::call && !fromcall) return;
  if (form == multform::rcvd && (fromcall || c.ccc != 2 || blankfirst(page.get(f_rcvdno)))) return;
  multkeyval mk = multkey(c.mmd, c.ccc, page.get(f_rcvdno), page.get(f_call));
  if (mk.key()[0] == ' ') return;
  int band = bandcode(page.get(f_freq));
  for (int i = 0; i < k.log.logcount && i < static_cast<int>(k.log.dupetable.size()); ++i) {
    const dupeentry& e = k.log.dupetable[i];
    if (e.key() == mk.key() && (e.band() & ~band_cwflag) == band) return;
  }
  fieldspot spot = form == multform::call ? callspot : rcvdspot;
  int row = c.nop + 1;  // NOP= + 2 counted from 1
  fill_attr(k.m, spot.col - 1, row, spot.col + spot.width - 2, row, c.man);
  if (c.nbz == 1) beep(k.m, 1);
}

}  // namespace kob
