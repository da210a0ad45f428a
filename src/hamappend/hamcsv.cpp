// The CSV line of today's HAMLOG from the conversion record.
#include "hamappend/hamcsv.h"

namespace kob {
namespace {

std::string_view trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void quoted(std::string& out, std::string_view value) {
  if (!out.empty()) out += ',';
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string hamcsv_line(std::string_view logline, hamrm2 mode, std::string_view text) {
  hamconv c = hamconv_from_line(logline, mode, text);
  auto f = [&c](hamconvfield i) { return trim(c.f[i]); };
  std::string call(f(hc_call));
  if (!f(hc_portable).empty()) call += "/" + std::string(f(hc_portable));
  std::string date(c.f[hc_date]), time(c.f[hc_time]);
  std::string out;
  quoted(out, call);
  quoted(out, date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2));
  quoted(out, time.substr(0, 2) + ":" + time.substr(2, 2) + time.substr(4, 1));
  for (hamconvfield i : {hc_hisrst, hc_myrst, hc_freq, hc_mode, hc_code, hc_grid, hc_qsl1, hc_name, hc_qth,
                         hc_rm1, hc_rm2})
    quoted(out, f(i));
  quoted(out, "0");
  out += '\n';
  return out;
}

}  // namespace kob
