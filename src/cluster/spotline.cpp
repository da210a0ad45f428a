// The spot line of the cluster nodes: "DX de SPOTTER:  kHz  CALL  comment  hhmmZ [locator]".
// DX Spider, CC Cluster and AR-Cluster put the parts in the same columns, but a long spotter or
// a microwave frequency pushes the rest to the right, so the parts are read as words in order
// and only their shapes are held to.
#include "cluster/spotline.h"

#include <cstdio>

#include "rig/rigmap.h"

namespace kob {
namespace {

constexpr std::string_view spot_head = "DX de ";
constexpr size_t khz_digitsmax = 8;   // 99 GHz in kHz: anything longer is not a frequency
constexpr size_t khz_decimalsmax = 3;

bool isdigit_(char c) { return c >= '0' && c <= '9'; }
bool isalpha_(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper_(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isprint_(unsigned char c) { return c >= 0x20 && c < 0x7f; }

// The words of a line, each taken from the front.
struct words {
  std::string_view rest;
  void skipblanks() {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  std::string_view next() {
    skipblanks();
    size_t end = rest.find(' ');
    std::string_view w = rest.substr(0, end);
    rest.remove_prefix(w.size());
    return w;
  }
};

// A call sign or a spotter's name: letters, digits, "/" and, for a spotter, "-" and "#" of the
// node's suffixes (a skimmer's "-#", a second login's "-2").
bool callshape(std::string_view w, bool spotter, std::string& out) {
  if (w.size() < 3 || w.size() > spot_callmax) return false;
  bool digit = false, letter = false;
  out.clear();
  for (char c : w) {
    if (isdigit_(c)) digit = true;
    else if (isalpha_(c)) letter = true;
    else if (c != '/' && !(spotter && (c == '-' || c == '#'))) return false;
    out += upper_(c);
  }
  return digit && letter;
}

// kHz with up to three decimals as Hz; -1 when the word is no such number.
int64_t khz_read(std::string_view w) {
  size_t dot = w.find('.');
  std::string_view whole = w.substr(0, dot);
  std::string_view part = dot == std::string_view::npos ? std::string_view{} : w.substr(dot + 1);
  if (whole.empty() || whole.size() > khz_digitsmax || part.size() > khz_decimalsmax) return -1;
  if (dot != std::string_view::npos && part.empty()) return -1;
  int64_t hz = 0;
  for (char c : whole) {
    if (!isdigit_(c)) return -1;
    hz = hz * 10 + (c - '0');
  }
  int64_t scale = 100;
  hz *= 1000;
  for (char c : part) {
    if (!isdigit_(c)) return -1;
    hz += (c - '0') * scale;
    scale /= 10;
  }
  return hz;
}

// "hhmmZ" as minutes of the day; -1 when the word is none.
int utc_read(std::string_view w) {
  if (w.size() != 5 || (w[4] != 'Z' && w[4] != 'z')) return -1;
  for (size_t i = 0; i < 4; ++i)
    if (!isdigit_(w[i])) return -1;
  int h = (w[0] - '0') * 10 + (w[1] - '0'), m = (w[2] - '0') * 10 + (w[3] - '0');
  return h < 24 && m < 60 ? h * 60 + m : -1;
}

// A Maidenhead locator of four or six characters, which AR-Cluster and some DX Spider nodes
// write after the time.
bool locator(std::string_view w) {
  if (w.size() != 4 && w.size() != 6) return false;
  auto field = [](char c) { return upper_(c) >= 'A' && upper_(c) <= 'R'; };
  auto sub = [](char c) { return upper_(c) >= 'A' && upper_(c) <= 'X'; };
  return field(w[0]) && field(w[1]) && isdigit_(w[2]) && isdigit_(w[3]) &&
         (w.size() == 4 || (sub(w[4]) && sub(w[5])));
}

// The line's end as the nodes send it: CR before the LF, BELs of a spot alarm, trailing blanks.
std::string_view trimend(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\a' || line.back() == ' '))
    line.remove_suffix(1);
  return line;
}

bool heads_spot(std::string_view line) {
  if (line.size() < spot_head.size()) return false;
  for (size_t i = 0; i < spot_head.size(); ++i)
    if (upper_(line[i]) != upper_(spot_head[i])) return false;
  return true;
}

spotread refused(spotbad why) {
  spotread r;
  r.kind = linekind::bad;
  r.why = why;
  return r;
}

}  // namespace

spotread spot_read(std::string_view line) {
  line = trimend(line);
  if (!heads_spot(line)) return {};
  if (line.size() > spot_linemax) return refused(spotbad::overlong);
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refused(spotbad::control);

  spotread r;
  words w{line.substr(spot_head.size())};
  w.skipblanks();
  size_t colon = w.rest.find(':');
  if (colon == std::string_view::npos || !callshape(w.rest.substr(0, colon), true, r.s.spotter))
    return refused(spotbad::columns);
  w.rest.remove_prefix(colon + 1);
  r.s.hz = khz_read(w.next());
  if (r.s.hz < 0 || !callshape(w.next(), false, r.s.call)) return refused(spotbad::columns);

  // The time is the last word, or the one before a locator.
  std::string_view tail = w.rest;
  size_t cut = tail.rfind(' ');
  if (cut == std::string_view::npos) return refused(spotbad::columns);
  std::string_view last = tail.substr(cut + 1);
  if (locator(last) && utc_read(last) < 0) {
    tail = trimend(tail.substr(0, cut));
    cut = tail.rfind(' ');
    if (cut == std::string_view::npos) return refused(spotbad::columns);
    last = tail.substr(cut + 1);
  }
  r.s.utcmin = utc_read(last);
  if (r.s.utcmin < 0) return refused(spotbad::columns);
  if (rigband_text(r.s.hz).empty()) return refused(spotbad::band);

  words c{tail.substr(0, cut)};
  for (std::string_view x = c.next(); !x.empty(); x = c.next()) {
    if (!r.s.comment.empty()) r.s.comment += ' ';
    for (char ch : x) r.s.comment += isprint_(static_cast<unsigned char>(ch)) ? ch : '.';
  }
  if (r.s.comment.size() > spot_commentmax) r.s.comment.resize(spot_commentmax);
  r.kind = linekind::spot;
  return r;
}

std::string cluster_textline(std::string_view line, size_t width) {
  line = trimend(line);
  std::string out;
  for (char c : line.substr(0, width)) {
    auto b = static_cast<unsigned char>(c);
    out += c == '\t' ? ' ' : isprint_(b) ? c : '.';
  }
  return out;
}

std::string spot_khztext(int64_t hz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%lld", static_cast<long long>(hz / 1000),
                static_cast<long long>(hz % 1000 / 100));
  return buf;
}

void spotcounts::count(const spotread& r) {
  if (r.kind == linekind::spot) ++spots;
  else if (r.kind == linekind::text) ++texts;
  else ++bad[static_cast<size_t>(r.why)];
}

uint64_t spotcounts::badall() const {
  uint64_t n = 0;
  for (uint64_t b : bad) n += b;
  return n;
}

}  // namespace kob
