// Building dupetable entries and the two live tests on them: worked before, and new multiplier.
#include "logstore/dupecheck.h"

#include <string>

#include "logstore/bandtab.h"
#include "cfg/callpack.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "logstore/multkey.h"

namespace kob {
namespace {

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

logstatus dupeset(logstore& ls, const cfgdata& cfg, int n, std::string_view line) {
  if (n > ls.capacity()) return {msg_capacity};
  if (n < 1) return {};
  dupeentry& e = ls.dupetable[n - 1];
  e = dupeentry{};
  e.setcall(callpack(part(line, 0, 6)));
  e.setrecno(static_cast<uint16_t>(n));
  if (part(line, logline_col(f_csd), 1) == "C") {
    e.setband(dupe_bandbyte(cfg.cwf, line));
    e.setkeyflag(multkey(cfg.mmd, cfg.ccc, part(line, logline_col(f_rcvdno), 26), part(line, 0, 6))
                     .keyflag());
  } else {
    e.setband(0);
    e.setkeyflag("         ");
  }
  return {};
}

workedlist logfind(const logstore& ls, const cfgdata& c, std::string_view line) {
  workedlist found;
  if (c.hch < 1) return found;
  uint32_t call = callpack(part(line, 0, 6));
  unsigned char band = dupe_bandbyte(c.cwf, line);
  int limit = nolimit;
  int shown = 0;
  bool dupeseen = false;
  for (int i = 0; i < ls.logcount && i < static_cast<int>(ls.dupetable.size()); ++i) {
    const dupeentry& e = ls.dupetable[i];
    if (e.call() != call) continue;
    logtext rec = logread(ls, c, logreader::logfind, i + 1);
    if (!rec.ok()) {
      found.error = rec.error;
      return found;
    }
    workedkind kind = workedkind::otherband;
    if (e.band() == 0) {
      kind = workedkind::nocontest;
    } else if (e.band() == band) {
      kind = workedkind::dupe;
      if (!dupeseen) {
        dupeseen = true;
        limit = shown + c.hch - 1;
      }
    }
    found.lines.push_back({i + 1, logshow(i + 1, rec.line), kind});
    if (++shown > limit) break;
  }
  return found;
}

bool newmult_check(const logstore& ls, const cfgdata& c, const logrec& page, multform form) {
  bool fromcall = mmd_fromcall(c.mmd);
  if (form == multform::call && !fromcall) return false;
  if (form == multform::rcvd && (fromcall || c.ccc != 2 || blankfirst(page.get(f_rcvdno)))) return false;
  multkeyval mk = multkey(c.mmd, c.ccc, page.get(f_rcvdno), page.get(f_call));
  if (mk.key()[0] == ' ') return false;
  int band = bandcode(page.get(f_freq));
  for (int i = 0; i < ls.logcount && i < static_cast<int>(ls.dupetable.size()); ++i) {
    const dupeentry& e = ls.dupetable[i];
    if (e.key() == mk.key() && (e.band() & ~band_cwflag) == band) return false;
  }
  return true;
}

}  // namespace kob
