// The exports' view of a record: trimmed fields, UTC, band and frequency.
#include "output/exportqso.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "cfg/logrec.h"
#include "logstore/bandtab.h"
#include "logstore/logline.h"
#include "platform/civildate.h"
#include "platform/fileio.h"

namespace kob {
namespace {

struct bandinfo {
  int64_t edge_hz;
  std::string_view adif;
};
// By band code. The 3.8 MHz band starts at the lowest Japanese allocation above 3.7 MHz, the
// 1200 MHz band at 1260 MHz, the 5600 MHz band at 5650 MHz, as licensed in Japan.
constexpr std::array<bandinfo, band_count> bandinfos{{
    {0, ""},
    {1810000, "160m"},
    {3500000, "80m"},
    {3702000, "80m"},
    {7000000, "40m"},
    {10100000, "30m"},
    {14000000, "20m"},
    {18068000, "17m"},
    {21000000, "15m"},
    {24890000, "12m"},
    {28000000, "10m"},
    {50000000, "6m"},
    {144000000, "2m"},
    {430000000, "70cm"},
    {1260000000, "23cm"},
    {2400000000, "13cm"},
    {5650000000, "6cm"},
}};

constexpr int zone_col = 57;
constexpr size_t sidefile_max = 1 << 24;  // far more than 4000 lines

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool realdate(const stamp& s) {
  if (s.month < 1 || s.month > 12 || s.day < 1 || s.hour > 23 || s.minute > 59) return false;
  civildate c = civil_date(civil_days(s.year, s.month, s.day));
  return c.year == s.year && c.month == s.month && c.day == s.day;
}

}  // namespace

std::string trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string khz_sidefile(const std::string& logpath) {
  size_t slash = logpath.find_last_of('/');
  size_t dot = logpath.rfind('.');
  bool ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (ext ? logpath.substr(0, dot) : logpath) + ".KHZ";
}

std::optional<int64_t> khz_parse(std::string_view t) {
  size_t point = t.find('.');
  std::string_view whole = t.substr(0, point);
  std::string_view frac = point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
  if (!digits(whole) || whole.size() > 9 || (point != std::string_view::npos && !digits(frac))) return std::nullopt;
  int64_t hz = static_cast<int64_t>(number(whole)) * 1000;
  int64_t scale = 100;
  for (size_t i = 0; i < frac.size() && i < 3; ++i, scale /= 10) hz += (frac[i] - '0') * scale;
  if (hz <= 0) return std::nullopt;
  return hz;
}

khztable khz_read(const std::string& path) {
  khztable out;
  filefd f = file_open(path, O_RDONLY);
  if (!f.ok()) return out;
  std::string raw;
  constexpr size_t piece = 1 << 16;
  while (raw.size() < sidefile_max) {
    size_t at = raw.size();
    raw.resize(at + piece);
    ssize_t got = read_full(f.get(), raw.data() + at, piece, static_cast<off_t>(at));
    raw.resize(at + static_cast<size_t>(got > 0 ? got : 0));
    if (got < static_cast<ssize_t>(piece)) break;
  }
  std::string_view all = raw;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    std::string_view line = all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? all.size() : end + 1;
    std::vector<std::string_view> w = words(line);
    if (w.size() != 5 || !digits(w[0]) || w[0].size() > 5 || w[2].size() != 6 || !digits(w[2]) ||
        w[3].size() != 4 || !digits(w[3]))
      continue;
    std::optional<int64_t> hz = khz_parse(w[4]);
    if (!hz) continue;
    out.push_back({number(w[0]), std::string(w[1]), std::string(w[2]), std::string(w[3]), *hz});
  }
  std::stable_sort(out.begin(), out.end(), [](const khzline& a, const khzline& b) { return a.recno < b.recno; });
  return out;
}

stamp stamp_shift(const stamp& j, int h) {
  constexpr int64_t day_minutes = 24 * 60;
  int64_t t = civil_days(j.year, j.month, j.day) * day_minutes + j.hour * 60 + j.minute + h * 60;
  int64_t days = t >= 0 ? t / day_minutes : -((-t + day_minutes - 1) / day_minutes);
  int64_t rest = t - days * day_minutes;
  stamp out;
  civildate c = civil_date(days);
  out.year = c.year, out.month = c.month, out.day = c.day;
  out.hour = static_cast<int>(rest / 60);
  out.minute = static_cast<int>(rest % 60);
  return out;
}

exportqso export_qso(std::string_view line, int recno, const khztable& khz) {
  exportqso q;
  q.recno = recno;
  linefields fields(line);
  auto f = [&fields](int field) { return fields.text(field); };
  q.basecall = f(f_call);
  std::string_view portable = f(f_portable);
  q.call = q.basecall;
  if (!portable.empty()) (q.call += '/') += portable;
  q.csd = fields.columns(f_csd)[0];
  q.utc = line.size() > zone_col && line[zone_col] == 'U';
  std::string_view yy = f(f_year), mo = f(f_month), dd = f(f_day), hh = f(f_hour), mi = f(f_minute);
  if (digits(yy) && digits(mo) && digits(dd) && digits(hh) && digits(mi) && yy.size() == 2) {
    int y = number(yy);
    q.logged = {y >= 80 ? 1900 + y : 2000 + y, number(mo), number(dd), number(hh), number(mi)};
    q.timeok = realdate(q.logged);
    if (q.timeok) q.when = q.utc ? q.logged : jst_to_utc(q.logged);
  }
  q.freqtext = f(f_freq);
  q.band = bandcode(fields.columns(f_freq));
  if (q.band < 0 || q.band >= band_count) q.band = 0;
  q.mode = f(f_mode);
  q.hisrst = f(f_hisrst);
  q.myrst = f(f_myrst);
  q.sent = f(f_sentno);
  q.rcvd = f(f_rcvdno);
  q.code = f(f_code);
  q.grid = f(f_grid);
  q.name = f(f_name);
  q.qth = f(f_qth);
  q.qsl = f(f_qsl);
  q.remarks = f(f_remarks);
  q.hz = band_edge_hz(q.band);
  khzline key;
  key.recno = recno;
  auto [first, last] = std::equal_range(khz.begin(), khz.end(), key,
                                        [](const khzline& a, const khzline& b) { return a.recno < b.recno; });
  if (first == last) return q;
  std::string date = std::string(yy) + std::string(mo) + std::string(dd), time = std::string(hh) + std::string(mi);
  for (auto k = first; k != last; ++k) {
    if (k->call == q.basecall && k->date == date && k->time == time) {
      q.hz = k->hz;
      q.exact = true;
      break;
    }
  }
  return q;
}

int64_t band_edge_hz(int band) {
  return band >= 0 && band < band_count ? bandinfos[static_cast<size_t>(band)].edge_hz : 0;
}

std::string_view adif_band(int band) {
  return band >= 0 && band < band_count ? bandinfos[static_cast<size_t>(band)].adif : std::string_view{};
}

std::string mhz_text(int64_t hz) {
  char b[40];
  char* at = std::to_chars(b, b + 24, hz / 1000000).ptr;
  *at++ = '.';
  int64_t frac = hz % 1000000;
  for (int64_t unit = 100000; unit > 0; unit /= 10) *at++ = static_cast<char>('0' + frac / unit % 10);
  while (at[-1] == '0' && at[-4] != '.') --at;
  return std::string(b, at);
}

}  // namespace kob
