// The record line: fitting, building, reading back, the display form and the time stamp.
#include "logstore/logline.h"

#include <array>
#include <cstdio>

#include "term/sjtext.h"

namespace kob {

constexpr linepart logline_layout[lineparts] = {
    {0, 6, f_call, ' '},       {6, 1, -1, ' '},         {7, 3, f_portable, ' '},
    {10, 6, f_code, ' '},      {16, 6, f_grid, ' '},    {22, 4, f_freq, ' '},
    {26, 3, -1, ' '},          {29, 3, f_mode, ' '},    {32, 12, f_name, ' '},
    {44, 1, f_qsl, ' '},       {45, 2, -1, ' '},        {47, 2, f_year, ' '},
    {49, 2, f_month, ' '},     {51, 2, f_day, ' '},     {53, 2, f_hour, ' '},
    {55, 2, f_minute, ' '},    {57, 1, -1, 'J'},        {58, 3, f_hisrst, ' '},
    {61, 3, f_myrst, ' '},     {64, 28, f_qth, ' '},    {92, 54, f_remarks, ' '},
    {146, 2, f_csd, ' '},      {148, 26, f_sentno, ' '}, {174, 26, f_rcvdno, ' '},
};

namespace {

constexpr int nfields = f_remarks2 + 1;
constexpr linepart nopart{-1, 0, -1, ' '};

// The layout by field number, made once by the compiler.
constexpr std::array<linepart, nfields> byfield = [] {
  std::array<linepart, nfields> t{};
  t.fill(nopart);
  for (const linepart& p : logline_layout)
    if (p.field >= 0 && p.field < nfields) t[static_cast<size_t>(p.field)] = p;
  return t;
}();

// Stored widths of fields 0 to 19; 0 marks the contest numbers, whose width is MLN=.
constexpr int fieldwidths[f_remarks2] = {6, 3, 2, 2, 2, 2, 2, 3, 0, 3, 0, 4, 3, 6, 6, 12, 28, 1, 54, 1};

// A field as a C string sees it: up to its first NUL, and an absent part reads as empty.
std::string_view slice(std::string_view line, int col, int width) {
  if (col >= static_cast<int>(line.size())) return {};
  std::string_view s = line.substr(col, width);
  size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

const linepart& logline_part(int field) {
  return field >= 0 && field < nfields ? byfield[static_cast<size_t>(field)] : nopart;
}

int logline_col(int field) { return logline_part(field).col; }

int logfield_width(int field, int mlen) {
  if (field < 0 || field >= f_remarks2) return 0;
  return fieldwidths[field] ? fieldwidths[field] : mlen;
}

std::string logrec_toline(logrec& r, int mlen) {
  for (int f = 0; f < f_remarks2; ++f) r.set(f, padcopy(r.get(f), logfield_width(f, mlen)));
  std::string line;
  line.reserve(logline_width + 1);
  for (const linepart& p : logline_layout) {
    if (p.field < 0)
      line.append(p.width, p.fill);
    else
      line += padcopy(r.get(p.field), p.width);
  }
  line += '\n';
  return line;
}

void logrec_fromline(std::string_view line, logrec& r, int mlen) {
  for (int f = 0; f < f_remarks2; ++f) {
    int w = logfield_width(f, mlen);
    r.set(f, padcopy(slice(line, logline_col(f), w), w));
  }
}

std::string logshow(int n, std::string_view line) {
  auto s = [&](int col, int width) { return std::string(slice(line, col, width)); };
  std::string csd = s(logline_col(f_csd), 1);
  char c = csd.empty() ? '\0' : csd[0];
  char buf[160];
  int len = std::snprintf(buf, sizeof buf, "%4d %.6s %.2s/%.2s/%.2s %.2s:%.3s %.3s %.3s %.11s %.4s %.3s %.6s %.12s %c",
                          n, s(0, 6).c_str(), s(47, 2).c_str(), s(49, 2).c_str(), s(51, 2).c_str(),
                          s(53, 2).c_str(), s(55, 3).c_str(), s(58, 3).c_str(), s(61, 3).c_str(),
                          s(174, 11).c_str(), s(22, 4).c_str(), s(29, 3).c_str(), s(10, 6).c_str(),
                          s(32, 12).c_str(), c);
  std::string out(buf, len > 0 ? static_cast<size_t>(len) : 0);
  // %c of a missing CSD writes a NUL; the display line ends before it.
  if (c == '\0' && !out.empty()) out.pop_back();
  if (c == 'D') {
    // The call stands at position 5; a short call leaves fewer than six characters there.
    std::string pad = out.substr(5, 6);
    out.replace(5, pad.size(), std::string_view("Delete").substr(0, pad.size()));
  }
  return out;
}

void logstamp(int mode, logrec& r, const calendar& now) {
  char c0 = r.get(f_call).empty() ? ' ' : r.get(f_call)[0];
  if (c0 == ' ') return;
  if (mode == 0 && !r.get(f_year).empty() && r.get(f_year)[0] != ' ') return;
  // Two digits, also past 2099 where the calendar year minus 1900 has three.
  int year = ((now.year - 1900) % 100 + 100) % 100;
  const int values[5] = {year, now.month, now.day, now.hour, now.minute};
  const int fields[5] = {f_year, f_month, f_day, f_hour, f_minute};
  for (int i = 0; i < 5; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", values[i]);
    r.set(fields[i], buf);
  }
}

}  // namespace kob
