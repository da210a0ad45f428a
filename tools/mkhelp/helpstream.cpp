// Converting help pages to the Shift-JIS stream, checking that each fits its screen, and reading
// a stream back.
#include "mkhelp/helpstream.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kob::help {
namespace {

bool islead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool istrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

struct converter {
  iconv_t cd;
  converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~converter() {
    if (ok()) iconv_close(cd);
  }
  converter(const converter&) = delete;
  converter& operator=(const converter&) = delete;
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }

  bool run(std::string_view in, std::string& out) {
    if (!ok()) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char buf[64];
    while (il > 0) {
      char* op = buf;
      size_t ol = sizeof buf;
      size_t r = iconv(cd, &ip, &il, &op, &ol);
      out.append(buf, static_cast<size_t>(op - buf));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }
};

size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

std::string codepoint_name(std::string_view ch) {
  unsigned long u = 0;
  size_t n = utf8_length(static_cast<unsigned char>(ch[0]));
  static constexpr unsigned char first_mask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  if (n == 0 || n > ch.size()) return "an invalid UTF-8 byte";
  u = static_cast<unsigned char>(ch[0]) & first_mask[n];
  for (size_t k = 1; k < n; ++k) u = u << 6 | (static_cast<unsigned char>(ch[k]) & 0x3F);
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04lX", u);
  return std::string(ch) + " (" + buf + ")";
}

std::string where_of(const streampage& p, int line) {
  std::string w = "page " + std::to_string(p.number);
  if (line > 0) w += " line " + std::to_string(line);
  return w;
}

// The console cursor while a body line is written: 1-based row and column.
struct cursor {
  int row;
  int col;
};

// Walks one body line as the viewer writes it ("\e[<offset>C" then the line) and reports the
// first place where it leaves the body area or holds what the console would not show as text.
std::string walk_line(std::string_view s, int offset, cursor& at) {
  at.col = std::min(80, at.col + offset);
  std::string fault;
  auto place = [&](int width) {
    if (!fault.empty()) {
      at.col += width;
      return;
    }
    if (at.row < body_top || at.row > body_bottom)
      fault = "row " + std::to_string(at.row) + " is outside rows " + std::to_string(body_top) +
              ".." + std::to_string(body_bottom);
    else if (at.col < body_left || at.col + width - 1 > body_right)
      fault = "reaches column " + std::to_string(at.col + width - 1) + ", past columns " +
              std::to_string(body_left) + ".." + std::to_string(body_right);
    at.col += width;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      if (i + 1 >= s.size() || s[i + 1] != '[') return "ESC not followed by [";
      size_t j = i + 2;
      std::vector<int> args{0};
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';')) {
        if (s[j] == ';') args.push_back(0);
        else args.back() = args.back() * 10 + (s[j] - '0');
        ++j;
      }
      if (j >= s.size()) return "unfinished escape sequence";
      char final = s[j];
      auto arg = [&](size_t k) { return k < args.size() && args[k] > 0 ? args[k] : 1; };
      if (final == 'f' || final == 'H') {
        at.row = arg(0);
        at.col = arg(1);
      } else if (final == 'C') {
        at.col = std::min(80, at.col + arg(0));
      } else if (final != 'm') {
        return std::string("escape sequence ending in '") + final +
               "' (help text may use colours \\e[..m and positions \\e[r;cf, \\e[nC)";
      }
      i = j;
    } else if (islead(b)) {
      if (i + 1 >= s.size() || !istrail(static_cast<unsigned char>(s[i + 1])))
        return "a Shift-JIS lead byte without its trail byte";
      place(2);
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      return "control byte " + std::to_string(b);
    } else {
      place(1);
    }
  }
  return fault;
}

}  // namespace

bool to_cp932(std::string_view utf8, std::string& out, std::string& why) {
  converter there("CP932", "UTF-8");
  converter back("UTF-8", "CP932");
  if (!there.ok() || !back.ok()) {
    why = "iconv has no CP932";
    return false;
  }
  for (size_t i = 0; i < utf8.size();) {
    size_t n = utf8_length(static_cast<unsigned char>(utf8[i]));
    if (n == 0 || i + n > utf8.size()) {
      why = "invalid UTF-8 at byte " + std::to_string(i);
      return false;
    }
    std::string_view ch = utf8.substr(i, n);
    std::string sj, again;
    if (!there.run(ch, sj) || sj.empty()) {
      why = codepoint_name(ch) + " has no CP932 code";
      return false;
    }
    if (!back.run(sj, again) || again != ch) {
      why = codepoint_name(ch) + " does not come back from CP932 as itself";
      return false;
    }
    out += sj;
    i += n;
  }
  return true;
}

bool from_cp932(std::string_view sjis, std::string& out) {
  converter back("UTF-8", "CP932");
  return back.run(sjis, out);
}

std::vector<streampage> encode_pages(const helpsource& src, std::vector<issue>& issues) {
  std::vector<streampage> out;
  for (const auto& p : src.pages) {
    streampage s{p.number, p.col, p.row, {}, {}};
    std::string why;
    if (!to_cp932(p.title, s.title, why))
      issues.push_back({p.file + ": page " + std::to_string(p.number) + " title", why});
    for (size_t i = 0; i < p.lines.size(); ++i) {
      std::string line;
      if (!to_cp932(p.lines[i], line, why))
        issues.push_back({p.file + ": " + where_of(s, static_cast<int>(i + 1)), why});
      s.lines.push_back(std::move(line));
    }
    out.push_back(std::move(s));
  }
  return out;
}

int text_columns(std::string_view sjis) {
  cursor at{body_top, 1};
  walk_line(sjis, 0, at);
  return at.col - 1;
}

std::vector<issue> check_layout(const streampage& p) {
  std::vector<issue> out;
  if (p.col < body_left - 1 || p.col > body_right - 1)
    out.push_back({where_of(p, 0), "column offset " + std::to_string(p.col) + " is outside " +
                                       std::to_string(body_left - 1) + ".." +
                                       std::to_string(body_right - 1)});
  if (p.row < body_top || p.row > body_bottom)
    out.push_back({where_of(p, 0), "start row " + std::to_string(p.row) + " is outside " +
                                       std::to_string(body_top) + ".." +
                                       std::to_string(body_bottom)});
  if (p.lines.empty()) out.push_back({where_of(p, 0), "the page has no text"});
  if (header_line(p).size() + line_end.size() > static_cast<size_t>(line_max))
    out.push_back({where_of(p, 0), "the header line is longer than " +
                                       std::to_string(line_max) + " bytes"});
  cursor at{p.row, 1};
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const std::string& l = p.lines[i];
    int n = static_cast<int>(i + 1);
    if (!l.empty() && l[0] == '#')
      out.push_back({where_of(p, n), "a body line beginning with # would end the page"});
    if (l.size() + line_end.size() > static_cast<size_t>(line_max))
      out.push_back({where_of(p, n), std::to_string(l.size()) + " bytes; a line holds at most " +
                                         std::to_string(line_max - 2)});
    std::string fault = walk_line(l, p.col, at);
    if (!fault.empty()) out.push_back({where_of(p, n), fault});
    at.row += 1;
    at.col = 1;
  }
  return out;
}

std::string header_line(const streampage& p) {
  char head[48];
  std::snprintf(head, sizeof head, "#Help %d  %02d %02d ", p.number, p.col, p.row);
  std::string line = head + p.title + " ";
  int columns = static_cast<int>(std::string_view(head).size()) + text_columns(p.title) + 1;
  line.append(static_cast<size_t>(std::max(3, header_columns - columns)), '*');
  return line;
}

std::string make_stream(const std::vector<streampage>& pages) {
  std::string out;
  for (const auto& p : pages) {
    out += header_line(p);
    out += line_end;
    for (const auto& l : p.lines) {
      out += l;
      out += line_end;
    }
  }
  out += end_line;
  out += line_end;
  return out;
}

std::vector<streampage> parse_stream(std::string_view stream, std::vector<issue>& issues) {
  std::vector<streampage> pages;
  streampage* cur = nullptr;
  int lineno = 0;
  size_t start = 0;
  while (start < stream.size()) {
    size_t end = stream.find('\n', start);
    std::string_view l = stream.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? stream.size() : end + 1;
    ++lineno;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.empty() || l[0] != '#') {
      if (cur) cur->lines.emplace_back(l);
      continue;
    }
    cur = nullptr;
    std::string head(l.substr(0, 5));
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == "#end" && l.size() == 4) break;
    if (head != "#help") continue;
    streampage p;
    int used = 0;
    std::string text(l.substr(5));
    if (std::sscanf(text.c_str(), "%d %d %d %n", &p.number, &p.col, &p.row, &used) < 3) {
      issues.push_back({"stream line " + std::to_string(lineno), "malformed #Help line"});
      continue;
    }
    std::string title = text.substr(static_cast<size_t>(used));
    while (!title.empty() && (title.back() == '*' || title.back() == ' ')) title.pop_back();
    p.title = title;
    pages.push_back(std::move(p));
    cur = &pages.back();
  }
  return pages;
}

}  // namespace kob::help
