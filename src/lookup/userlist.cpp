// User lists and EMS lists: start-up loading and the lookup with its fill rules.
#include "lookup/userlist.h"

#include <cstdio>

#include "term/conout.h"
#include "term/sjtext.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr uint8_t title_colours[] = {0x21, 0x41, 0x61, 0x81, 0xA1, 0xC1, 0xE1};
constexpr uint8_t label_bits = 0x05;  // visible and reverse
constexpr int foundmax = 84;          // characters of the found text looked at

bool blank_start(std::string_view s) { return s.empty() || s[0] == ' '; }

}  // namespace

uint8_t list_colour(std::string_view title, uint8_t setting) {
  if (!title.empty() && title[0] >= '1' && title[0] <= '7') return title_colours[title[0] - '1'];
  return setting;
}

int useremsinit(userstate& u, const cfgdata& c, machine& m) {
  int failed = 0;
  for (int n = 0; n < cfg_lists; ++n) {
    u.user[n].reset();
    u.ucolour[n] = c.ucol[n];
    const std::string& path = c.uz[n];
    if (path.empty() || path[0] == '#') continue;
    conprintf(m, "UZT=\x1b[36m%s\x1b[m 読込中。", path.c_str());
    std::string status;
    auto ctl = idx_open(m.env, path, c.id[n], status);
    if (ctl && (ctl->src.kind == src_kind1 || ctl->src.kind == src_kind2)) ctl.reset();
    if (ctl) {
      conprintf(m, " (\x1b[33m%ld\x1b[m)", static_cast<long>(ctl->records()));
      u.ucolour[n] = list_colour(ctl->src.title, c.ucol[n]);
      m.con.write("\n");
      u.user[n] = std::move(ctl);
    } else {
      conprintf(m, "\n    読込失敗。ﾕｰｻﾞﾘｽﾄ は、利用出来ません。 (useremsinit %1.1d 読込)\n", n);
      ++failed;
    }
  }
  for (int n = 0; n < cfg_lists; ++n) {
    u.ems[n].reset();
    u.ecolour[n] = c.emc[n];
    const std::string& path = c.emt[n];
    if (path.empty() || path[0] == '#') continue;
    conprintf(m, "EMT=\x1b[36m%s\x1b[m 読込中。", path.c_str());
    auto ctl = ems_open(m.env, path, u.emsstatus);
    if (ctl) {
      conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(ctl->count));
      u.ecolour[n] = list_colour(ctl->title, c.emc[n]);
      u.ems[n] = std::move(ctl);
    } else {
      m.con.write("\n    読込失敗。ＥＭＳリストは、利用出来ません。\n");
      ++failed;
    }
  }
  return failed;
}

std::string userlookup(userstate& u, codestate& code, ndxreader& x, const cfgdata& c, machine& m,
                       logrec& page, bool show) {
  u.userhit.clear();
  std::string call = padcopy(page.get(f_call), 6);
  int row = c.uzp - 1;
  fill_char(m, 0, row, 79, row, ' ');
  if (blank_start(call)) return {};
  std::string found;
  char label[8] = "";
  uint8_t colour = 0;
  for (int n = 0; n < cfg_lists && found.empty(); ++n) {
    if (!u.user[n]) continue;
    const std::string& text = idx_find(*u.user[n], m.env, call);
    if (text.empty()) continue;
    found = text.substr(1);
    std::snprintf(label, sizeof label, "U%1.1d", n + 1);
    colour = u.ucolour[n];
  }
  for (int n = 0; n < cfg_lists && found.empty(); ++n) {
    if (!u.ems[n]) continue;
    std::string out;
    if (ems_find(u.ems[n], m.env, call, out, u.emsstatus) <= 0) continue;
    found = out.substr(0, 24);
    std::snprintf(label, sizeof label, "E%1.1d", n + 1);
    colour = u.ecolour[n];
  }
  if (found.empty()) return {};
  if (c.ubz) beep(m, 1);
  if (found.size() > foundmax) found.resize(foundmax);
  if (size_t end = found.find_first_of(std::string_view("\r\n\0", 3)); end != std::string::npos)
    found.resize(end);
  u.userhit = padcopy(found, userhit_len);
  const std::string& hit = u.userhit;
  bool portable_blank = blank_start(page.get(f_portable));
  bool take_place = portable_blank || c.upt == 1;
  if (blank_start(page.get(f_name)) && hit[6] != ' ') page.set(f_name, hit.substr(6, 12));
  if (blank_start(page.get(f_code)) && hit[18] != ' ' && take_place)
    page.set(f_code, hit.substr(18, 6));
  if (blank_start(page.get(f_qth)) && hit[24] != ' ' && take_place)
    page.set(f_qth, hit.substr(24, 28));
  if (show) {
    putstr_at(m, 1, row, label, static_cast<uint8_t>(colour | label_bits));
    putstr_at(m, 3, row, hit.substr(6), colour);
  }
  qth_from_code(code, x, m.env, page);
  return hit.substr(6);
}

}  // namespace kob
