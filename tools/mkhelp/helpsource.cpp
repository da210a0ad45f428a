// Reading the UTF-8 help sources: directives, body lines, blocks and their inserts.
#include "mkhelp/helpsource.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kob::help {
namespace {

constexpr std::string_view directive = "@@";
// A body line that stands for "insert block NAME" while the files are read; a NUL never comes
// out of a source line, since control characters are refused there.
constexpr char insert_mark = '\0';

std::vector<std::string_view> words(std::string_view s, size_t limit) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size() && out.size() < limit) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    size_t j = out.size() + 1 == limit ? s.size() : s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  if (!out.empty()) {
    auto& last = out.back();
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  }
  return out;
}

bool number(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "\e" is ESC, "\\" a backslash; any other backslash, and any control character, is a mistake.
bool decode_body(std::string_view s, std::string& out, std::string& why) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\') {
      char next = i + 1 < s.size() ? s[i + 1] : '\0';
      if (next == 'e') {
        out += '\x1B';
      } else if (next == '\\') {
        out += '\\';
      } else {
        why = "a backslash must be followed by e or another backslash";
        return false;
      }
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      why = "control character in a body line (write ESC as \\e)";
      return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return true;
}

struct reader {
  const std::string& file;
  std::vector<srcpage>& pages;
  std::map<std::string, std::vector<std::string>>& blocks;
  std::vector<issue>& issues;
  std::vector<std::string>* body = nullptr;  // where body lines go now
  bool skipping = false;  // after a malformed directive, its body says nothing more
  int lineno = 0;

  void fail(std::string message) {
    issues.push_back({file + ":" + std::to_string(lineno), std::move(message)});
  }

  void page(std::string_view rest) {
    auto w = words(rest, 6);
    srcpage p;
    if (w.size() < 6 || w[1] != "col" || w[3] != "row" || !number(w[0], p.number) ||
        !number(w[2], p.col) || !number(w[4], p.row) || p.number <= 0) {
      fail("expected \"@@ page N col C row R TITLE\"");
      body = nullptr;
      skipping = true;
      return;
    }
    p.title = std::string(w[5]);
    p.file = file;
    p.line = lineno;
    pages.push_back(std::move(p));
    body = &pages.back().lines;
  }

  void block(std::string_view rest) {
    auto w = words(rest, 2);
    if (w.size() != 1) {
      fail("expected \"@@ block NAME\"");
      body = nullptr;
      skipping = true;
      return;
    }
    std::string name(w[0]);
    if (blocks.contains(name)) fail("block " + name + " is defined twice");
    body = &blocks[name];
    body->clear();
  }

  void insert(std::string_view rest) {
    auto w = words(rest, 2);
    if (w.size() != 1) return fail("expected \"@@ insert NAME\"");
    if (!body) return fail("\"@@ insert\" belongs in a page or block");
    body->push_back(std::string(1, insert_mark) + std::string(w[0]));
  }

  void line(std::string_view s) {
    ++lineno;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    if (s.substr(0, directive.size()) == directive) {
      auto w = words(s.substr(directive.size()), 2);
      std::string_view verb = w.empty() ? std::string_view{} : w[0];
      std::string_view rest = w.size() > 1 ? w[1] : std::string_view{};
      if (verb.substr(0, 2) == "--") return;
      skipping = false;
      if (verb == "page") return page(rest);
      if (verb == "block") return block(rest);
      if (verb == "insert") return insert(rest);
      return fail("unknown directive \"" + std::string(verb) + "\"");
    }
    if (!body) {
      if (!skipping && s.find_first_not_of(' ') != std::string_view::npos)
        fail("text outside a page or block");
      return;
    }
    std::string out, why;
    if (!decode_body(s, out, why)) return fail(why);
    body->push_back(std::move(out));
  }
};

void parse_help_text(std::string_view text, const std::string& file, std::vector<srcpage>& pages,
                     std::map<std::string, std::vector<std::string>>& blocks,
                     std::vector<issue>& issues) {
  // The body pointer always names the newest page or block, so pages may grow meanwhile.
  reader r{file, pages, blocks, issues};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) r.line(text.substr(start));
      break;
    }
    r.line(text.substr(start, end - start));
    start = end + 1;
  }
}

// Trailing blank rows of a page show nothing and only make it look longer than it is.
void trim_trailing_blank(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
    lines.pop_back();
}

using blockmap = std::map<std::string, std::vector<std::string>>;

// Blocks may insert other blocks; a chain deeper than this can only be a loop.
constexpr int insert_depth = 8;

bool expand(const std::vector<std::string>& lines, const blockmap& blocks, int depth,
            std::vector<std::string>& out, std::string& why) {
  for (const auto& l : lines) {
    if (l.empty() || l[0] != insert_mark) {
      out.push_back(l);
      continue;
    }
    std::string name = l.substr(1);
    auto it = blocks.find(name);
    if (it == blocks.end()) {
      why = "no block " + name;
      return false;
    }
    if (depth >= insert_depth) {
      why = "block " + name + " inserts itself";
      return false;
    }
    if (!expand(it->second, blocks, depth + 1, out, why)) return false;
  }
  return true;
}

helpsource finish(std::vector<srcpage> pages, blockmap blocks, std::vector<issue> issues) {
  for (auto& [name, lines] : blocks) trim_trailing_blank(lines);
  for (auto& p : pages) {
    std::vector<std::string> out;
    std::string why;
    if (!expand(p.lines, blocks, 0, out, why))
      issues.push_back({p.file + ": page " + std::to_string(p.number), why});
    trim_trailing_blank(out);
    p.lines = std::move(out);
  }
  std::stable_sort(pages.begin(), pages.end(),
                   [](const srcpage& a, const srcpage& b) { return a.number < b.number; });
  for (size_t i = 1; i < pages.size(); ++i)
    if (pages[i].number == pages[i - 1].number)
      issues.push_back({pages[i].file + ":" + std::to_string(pages[i].line),
                        "page " + std::to_string(pages[i].number) + " is also in " +
                            pages[i - 1].file + ":" + std::to_string(pages[i - 1].line)});
  return {std::move(pages), std::move(issues)};
}

}  // namespace

helpsource read_help_texts(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<srcpage> pages;
  std::map<std::string, std::vector<std::string>> blocks;
  std::vector<issue> issues;
  for (const auto& [name, text] : files) {
    std::vector<srcpage> filepages;
    parse_help_text(text, name, filepages, blocks, issues);
    for (auto& p : filepages) pages.push_back(std::move(p));
  }
  return finish(std::move(pages), std::move(blocks), std::move(issues));
}

helpsource read_help_dir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  std::vector<fs::path> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".txt") names.push_back(it->path());
  if (ec) return {{}, {{dir, "cannot read the directory: " + ec.message()}}};
  std::sort(names.begin(), names.end());
  for (const auto& path : names) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) return {{}, {{path.string(), "cannot read the file"}}};
    files.emplace_back(path.filename().string(), text.str());
  }
  if (files.empty()) return {{}, {{dir, "no help pages (*.txt)"}}};
  return read_help_texts(files);
}

}  // namespace kob::help
