// Building dupetable entries and the two live tests on them: worked before, and new multiplier.
#include "logstore/dupecheck.h"

#include <string>

#include "logstore/bandtab.h"
#include "cfg/callpack.h"
#include "logstore/logfile.h"
#include "logstore/livescore.h"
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

// A contest contact of this station or another of the entry already carries the multiplier on the band.
bool mult_logged(const logstore& ls, std::string_view key, int band) {
  for (int i = 0; i < ls.logcount && i < static_cast<int>(ls.dupetable.size()); ++i) {
    const dupeentry& e = ls.dupetable[i];
    if (e.key() == key && (e.band() & ~band_cwflag) == band) return true;
  }
  for (const peerrec& p : ls.peers)
    if (p.entry.key() == key && (p.entry.band() & ~band_cwflag) == band) return true;
  return false;
}

// Where the operator's name stands in a display line; another station's record shows that
// station's name there instead, marked with "@".
constexpr size_t show_name_at = 64;
constexpr size_t show_name_width = 12;

std::string peershow(const peerrec& p) {
  std::string text = logshow(p.recno, p.line);
  if (text.size() < show_name_at + show_name_width) return text;
  std::string name = ("@" + p.station).substr(0, show_name_width);
  name.resize(show_name_width, ' ');
  text.replace(show_name_at, show_name_width, name);
  return text;
}

}  // namespace

unsigned char dupe_bandbyte(int cwf, std::string_view line) {
  int code = bandcode(part(line, logline_col(f_freq), 4));
  bool cw = cwf == 1 && mode_iscw_dupe(part(line, logline_col(f_mode), 3));
  return static_cast<unsigned char>(code | (cw ? band_cwflag : 0));
}

int64_t dupe_minute(std::string_view line) {
  auto at = [&](int f) { return part(line, logline_col(f), 2); };
  return jst_fields(at(f_year), at(f_month), at(f_day), at(f_hour), at(f_minute));
}

exchverdict dupe_verdict(const cfgdata& cfg, std::string_view line) {
  return contact_check(cfg.rules, part(line, logline_col(f_rcvdno), 26), dupe_minute(line));
}

dupeentry dupe_make(const cfgdata& cfg, int n, std::string_view line) {
  dupeentry e;
  e.setcall(callpack(part(line, 0, 6)));
  e.setrecno(static_cast<uint16_t>(n));
  if (part(line, logline_col(f_csd), 1) == "C") {
    e.setband(dupe_bandbyte(cfg.cwf, line));
    multkeyval mk = multkey(cfg.mmd, cfg.ccc, part(line, logline_col(f_rcvdno), 26), part(line, 0, 6));
    e.setkeyflag(mk.keyflag());
    exchverdict v = dupe_verdict(cfg, line);
    if (!v.ok) {
      // No multiplier; the points stay only where the rules keep them for a wrong number.
      bool keeps = !v.period && cfg.rules.exch.ivp == 1 && mk.flag() == dupeflag::counts;
      e.setkeyflag(keeps ? "        1" : "         ");
    }
  } else {
    e.setband(0);
    e.setkeyflag("         ");
  }
  return e;
}

logstatus dupeset(logstore& ls, const cfgdata& cfg, int n, std::string_view line) {
  if (n > ls.capacity()) return {msg_capacity};
  if (n < 1) return {};
  ls.dupetable[n - 1] = dupe_make(cfg, n, line);
  if (ls.stamps.size() < static_cast<size_t>(n)) ls.stamps.resize(static_cast<size_t>(n), -1);
  ls.stamps[static_cast<size_t>(n - 1)] = ls.dupetable[n - 1].band() != 0 ? dupe_minute(line) : -1;
  live_set(ls.live, cfg, n, ls.dupetable[n - 1], line);
  return {};
}

workedlist logfind(const logstore& ls, const cfgdata& c, std::string_view line) {
  workedlist found;
  if (c.hch < 1) return found;
  uint32_t call = callpack(part(line, 0, 6));
  unsigned char band = dupe_bandbyte(c.cwf, line);
  int limit = nolimit;
  bool dupeseen = false;
  // True when the list is full.
  auto add = [&](const dupeentry& e, workedline w) {
    w.kind = workedkind::otherband;
    if (e.band() == 0) {
      w.kind = workedkind::nocontest;
    } else if (e.band() == band) {
      w.kind = workedkind::dupe;
      if (!dupeseen) {
        dupeseen = true;
        limit = static_cast<int>(found.lines.size()) + c.hch - 1;
      }
    }
    found.lines.push_back(std::move(w));
    return static_cast<int>(found.lines.size()) > limit;
  };
  for (int i = 0; i < ls.logcount && i < static_cast<int>(ls.dupetable.size()); ++i) {
    const dupeentry& e = ls.dupetable[i];
    if (e.call() != call) continue;
    logtext rec = logread(ls, c, logreader::logfind, i + 1);
    if (!rec.ok()) {
      found.error = rec.error;
      return found;
    }
    if (add(e, {i + 1, logshow(i + 1, rec.line), workedkind::otherband, {}})) return found;
  }
  // The other stations' contacts follow the local ones; they are held in memory.
  for (const peerrec& p : ls.peers) {
    if (p.entry.call() != call) continue;
    if (add(p.entry, {p.recno, peershow(p), workedkind::otherband, p.station})) return found;
  }
  return found;
}

exchverdict page_verdict(const cfgdata& cfg, const logrec& page) {
  int64_t minute = jst_fields(page.get(f_year), page.get(f_month), page.get(f_day), page.get(f_hour),
                              page.get(f_minute));
  return contact_check(cfg.rules, page.get(f_rcvdno), minute);
}

bool newmult_check(const logstore& ls, const cfgdata& c, const logrec& page, multform form) {
  bool fromcall = mmd_fromcall(c.mmd);
  if (form == multform::call && !fromcall) return false;
  if (form == multform::rcvd && (fromcall || c.ccc != 2 || blankfirst(page.get(f_rcvdno)))) return false;
  multkeyval mk = multkey(c.mmd, c.ccc, page.get(f_rcvdno), page.get(f_call));
  if (mk.key()[0] == ' ' || !page_verdict(c, page).ok) return false;
  return !mult_logged(ls, mk.key(), bandcode(page.get(f_freq)));
}

bool newmult_spot(const logstore& ls, const cfgdata& c, std::string_view call, std::string_view rcvd, int band) {
  bool fromcall = mmd_fromcall(c.mmd);
  if (fromcall) rcvd = {};
  else if (c.ccc != 2 || blankfirst(rcvd)) return false;
  multkeyval mk = multkey(c.mmd, c.ccc, rcvd, call);
  if (mk.key()[0] == ' ' || !exch_check(c.rules.exch, rcvd).ok) return false;
  return !mult_logged(ls, mk.key(), band);
}

}  // namespace kob
