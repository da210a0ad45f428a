// Macro expansion: one left-to-right scan that never reads past the end of the text.
#include "cw/cwexpand.h"

#include <cstdio>

#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int cfg_defined_first = 9;  // R0V= follows R01= to R09=

struct qsovalues {
  std::string serial, call, portable, report, number, name;
};

std::string fieldvalue(const logrec& line, int field, int width) {
  return rtrimmed(padcopy(line.get(field), width));
}

qsovalues values_of(const logrec& line, int logcount) {
  qsovalues v;
  char serial[16];
  std::snprintf(serial, sizeof serial, "%03d", logcount + 1);
  v.serial = serial;
  v.call = fieldvalue(line, f_call, 6);
  v.portable = fieldvalue(line, f_portable, 3);
  v.report = fieldvalue(line, f_hisrst, 3);
  v.number = fieldvalue(line, f_sentno, 11);
  v.name = fieldvalue(line, f_name, 12);
  return v;
}

int hexdigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What "!" and its letter insert.
std::string macro(const cwdefined& defined, const qsovalues& v, char c) {
  auto withslash = [](const std::string& p) { return p.empty() ? std::string() : "/" + p; };
  switch (c) {
    case 'B': return v.serial;
    case 'C': return v.call;
    case 'R': return v.report;
    case 'N': return v.number;
    case 'O': return v.name;
    case 'P': return withslash(v.portable);
    case 'b': return cutnum(v.serial);
    case 'c': return cutnum(v.call);
    case 'r': return cutnum(v.report);
    case 'n': return cutnum(v.number);
    case 'o': return cutnum(v.name);
    case 'p': return withslash(cutnum(v.portable));
    default: break;
  }
  char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (up >= 'V' && up <= 'Z') {
    std::string s = defined[static_cast<size_t>(up - 'V')];
    for (char& ch : s)
      if (ch == '_') ch = ' ';
    return s;
  }
  return {};
}

}  // namespace

cwdefined cw_defined(const cfgdata& cfg) {
  cwdefined d;
  for (size_t i = 0; i < d.size(); ++i) d[i] = cfg.rmem[cfg_defined_first + i];
  return d;
}

std::string cutnum(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (c) {
      case '0': c = 'T'; break;
      case '1': c = 'A'; break;
      case '2': c = 'U'; break;
      case '3': c = 'V'; break;
      case '7': c = 'B'; break;
      case '8': c = 'D'; break;
      case '9': c = 'N'; break;
      default: break;
    }
  }
  return out;
}

std::string cw_expand(const cwdefined& defined, const logrec* line, int logcount, std::string_view text) {
  qsovalues v;
  if (line) v = values_of(*line, logcount);
  std::string out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == '&' && i + 1 < n && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
      // Up to two digits that are there; the four characters go in any case. Without a digit
      // nothing is sent: a NUL would reach the device as a byte of its own.
      int value = 0, digits = 0;
      for (size_t j = i + 2; j < i + 4 && j < n; ++j) {
        int h = hexdigit(text[j]);
        if (h < 0) break;
        value = value * 16 + h;
        ++digits;
      }
      if (digits > 0) out += static_cast<char>(value);
      i += 4;
    } else if (c == '/') {
      out += '\r';
      ++i;
    } else if (c == '_') {
      out += ' ';
      ++i;
    } else if (c == '!' && line) {
      if (i + 1 >= n) break;
      out += macro(defined, v, text[i + 1]);
      i += 2;
    } else if (c == '^') {
      if (i + 1 >= n) break;
      out += text[i + 1];
      i += 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string_view cw_memtext(std::string_view memory) {
  while (!memory.empty() && memory.back() == ' ') memory.remove_suffix(1);
  size_t bar = memory.find('|');
  return bar == std::string_view::npos ? memory : memory.substr(bar + 1);
}

}  // namespace kob
