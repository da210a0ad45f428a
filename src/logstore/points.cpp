// The points of one contact by KEN= and the point tables, from its dupetable entry and record line.
#include "logstore/points.h"

#include <cstdlib>
#include <string>

#include "logstore/bandtab.h"
#include "logstore/logline.h"
#include "logstore/multkey.h"
#include "term/sjtext.h"

namespace kob {

int points_at(const std::array<int8_t, cfg_pointslots>& table, int k) {
  if (k < 1 || k >= cfg_pointslots) return 0;
  int v = table[static_cast<size_t>(k)];
  return v >= 0 && v <= 9 ? v : 0;
}

int contact_points(const cfgdata& cfg, const dupeentry& e, std::string_view line) {
  if (e.flag() != dupeflag::counts) return 0;
  std::string rcvd = linefield(line, f_rcvdno);
  std::string call = linefield(line, f_call);
  multkeyval key = multkey(cfg.mmd, cfg.ccc, rcvd, call);
  bool cw = mode_iscw(linefield(line, f_mode));
  const auto& normal = cw ? cfg.cwp : cfg.amp;
  const auto& bonus = cw ? cfg.cwb : cfg.amb;
  int band = e.band() & ~band_cwflag & 0xFF;
  std::string_view ken = cfg.ken;
  char rule = ken.empty() ? '0' : ken[0];
  std::string rcvd8 = padcopy(rcvd, 8);
  int v = 0;
  switch (rule) {
    case 'B':
    case 'C': {
      size_t n = rule == 'B' ? 2 : 3;
      bool hit = ken.size() >= 1 + n && key.key().substr(0, n) == ken.substr(1, n);
      v = points_at(hit ? bonus : normal, band);
      break;
    }
    case 'T':
      v = points_at(rcvd8[2] != ' ' ? bonus : normal, band);
      break;
    case 'j': {
      long n = std::strtol(rcvd.c_str(), nullptr, 10);
      n = n == 0 ? 10 : n / 1000;
      if (n < 0 || n > 10) n = 10;
      v = points_at(normal, static_cast<int>(n) + 1);
      break;
    }
    case 't': {
      std::string trimmed = rcvd8;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      int idx = 27;
      if (!trimmed.empty()) {
        int c = static_cast<uint8_t>(trimmed.back()) - 64;
        if (c >= 1 && c <= 26) idx = c;
      }
      v = points_at(normal, idx);
      break;
    }
    default:
      v = points_at(normal, band);
  }
  return v;
}

}  // namespace kob
