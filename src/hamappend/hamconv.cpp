// The conversion from the contest log's columns to HAMLOG's record and text record.
#include "hamappend/hamconv.h"

#include <cstring>

#include "term/sjtext.h"

namespace kob {

const std::array<hamconvpart, hamconv_fields> hamconv_layout{{
    {7, 0},    {3, 7},    {6, 47},   {5, 53},  {3, 58},  {3, 61},  {7, 22},  {3, 29},  {6, 10},
    {6, 16},   {12, 32},  {1, 44},   {1, 45},  {1, 46},  {28, 64}, {54, 92}, {54, -1},
}};

namespace {

std::string_view cut(std::string_view line, int col, int width) {
  if (col >= static_cast<int>(line.size())) return {};
  std::string_view s = line.substr(col, width);
  return s.substr(0, s.find_first_of("\r\n"));
}

bool isdigit_byte(char c) { return c >= '0' && c <= '9'; }

void put_text(uint8_t* out, const std::string& field, int width) {
  for (int i = 0; i < width; ++i)
    out[i] = static_cast<uint8_t>(i < static_cast<int>(field.size()) ? field[i] : ' ');
}

void put_rst(uint8_t* out, const std::string& rst) {
  out[0] = twodigit(rst[0], rst[1]);
  out[1] = static_cast<uint8_t>(rst[2]);
}

void trim_blanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

hamconv hamconv_from_line(std::string_view line, hamrm2 mode, std::string_view text) {
  hamconv c;
  for (int i = 0; i < hamconv_fields; ++i) {
    const hamconvpart& p = hamconv_layout[i];
    std::string_view src;
    if (p.col >= 0) src = cut(line, p.col, p.width);
    else if (mode == hamrm2::contest) src = cut(line, hamconv_contestcol, p.width);
    else if (mode == hamrm2::text) src = text;
    c.f[i] = padcopy(src, p.width);
  }
  return c;
}

uint8_t twodigit(char tens, char units) {
  return static_cast<uint8_t>((isdigit_byte(tens) ? 10 * (tens - '0') : 0) +
                              (isdigit_byte(units) ? units - '0' : 0));
}

std::array<uint8_t, 4> hamfreq_encode(std::string_view seven) {
  char f[7];
  for (int i = 0; i < 7; ++i) f[i] = i < static_cast<int>(seven.size()) ? seven[i] : ' ';
  std::array<uint8_t, 4> out{};
  if (f[4] == ' ' && f[5] == ' ') {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(f[i]);
    return out;
  }
  int last = 6;
  while (last > 3 && f[last] == ' ') --last;
  int point = 7;
  for (int i = 0; i < 7; ++i)
    if (f[i] == '.') {
      point = i;
      break;
    }
  uint32_t number = 0;
  for (char ch : f) number = number * 10 + (isdigit_byte(ch) ? ch - '0' : 0);
  out[0] = static_cast<uint8_t>(number & 0xFF);
  out[1] = static_cast<uint8_t>(number >> 8 & 0xFF);
  out[2] = static_cast<uint8_t>(number >> 16 & 0xFF);
  out[3] = static_cast<uint8_t>(hamfreq_number + last * 8 + point);
  return out;
}

std::array<uint8_t, hamrec::size - 1> hamrec_data(const hamconv& c, uint32_t textptr) {
  uint8_t r[hamrec::size] = {};
  put_text(r + hamrec::call, c.f[hc_call], hamrec_callw);
  put_text(r + hamrec::portable, c.f[hc_portable], hamrec_portablew);
  put_text(r + hamrec::code, c.f[hc_code], hamrec_codew);
  put_text(r + hamrec::grid, c.f[hc_grid], hamrec_gridw);
  std::array<uint8_t, 4> freq = hamfreq_encode(c.f[hc_freq]);
  std::memcpy(r + hamrec::freq, freq.data(), freq.size());
  put_text(r + hamrec::mode, c.f[hc_mode], hamrec_modew);
  put_text(r + hamrec::name, c.f[hc_name], hamrec_namew);
  r[hamrec::qsl1] = static_cast<uint8_t>(c.f[hc_qsl1][0]);
  r[hamrec::qsl2] = static_cast<uint8_t>(c.f[hc_qsl2][0]);
  r[hamrec::qsl3] = static_cast<uint8_t>(c.f[hc_qsl3][0]);
  const std::string& d = c.f[hc_date];
  uint8_t year = twodigit(d[0], d[1]);
  r[hamrec::year] = static_cast<uint8_t>(year < 50 ? year | hamyear_2000 : year);
  r[hamrec::month] = twodigit(d[2], d[3]);
  r[hamrec::day] = twodigit(d[4], d[5]);
  const std::string& t = c.f[hc_time];
  r[hamrec::hour] = twodigit(t[0], t[1]);
  r[hamrec::minute] = static_cast<uint8_t>(twodigit(t[2], t[3]) | (t[4] == 'U' ? hamminute_utc : 0));
  put_rst(r + hamrec::hisrst, c.f[hc_hisrst]);
  put_rst(r + hamrec::myrst, c.f[hc_myrst]);
  for (int i = 0; i < 4; ++i) r[hamrec::text + i] = static_cast<uint8_t>(textptr >> (8 * i) & 0xFF);
  std::array<uint8_t, hamrec::size - 1> data;
  std::memcpy(data.data(), r + 1, data.size());
  return data;
}

std::string hamtext_record(const hamconv& c) {
  std::string joined = c.f[hc_qth];
  trim_blanks(joined);
  size_t q = joined.size();
  joined += c.f[hc_rm1];
  trim_blanks(joined);
  size_t r1 = joined.size() - q;
  joined += c.f[hc_rm2];
  trim_blanks(joined);
  size_t r2 = joined.size() - q - r1;
  // Each length is held to its field's width.
  auto limit = [](size_t n, int max) { return static_cast<char>(n > size_t(max) ? max : n); };
  std::string rec;
  rec += limit(q, hamtext::qthmax);
  rec += limit(r1, hamtext::rmmax);
  rec += limit(r2, hamtext::rmmax);
  rec += joined;
  return rec;
}

}  // namespace kob
