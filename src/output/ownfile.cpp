// The first bytes of each output form, and the question before a file of none is replaced.
#include "output/ownfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "platform/fileio.h"
#include "term/choice.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr std::string_view sheet_head = " ＬＯＧ　ＳＨＥＥＴ";
constexpr std::string_view compact_dot = ".\r\n";  // the line before a sheet outside the compact layout
// A check list's frame opens after its blanks with ┏, in NEC or in JIS ruled lines.
constexpr std::string_view frame_nec = "\x86\xB1", frame_jis = "\x84\xAC";
constexpr size_t dupelist_blanks = 13, multlist_blanks = 9;

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool framed(std::string_view head, size_t blanks) {
  if (head.size() < blanks || head.substr(0, blanks).find_first_not_of(' ') != std::string_view::npos)
    return false;
  head.remove_prefix(blanks);
  return starts(head, frame_nec) || starts(head, frame_jis);
}

// text against a shape where '9' stands for a digit and every other byte for itself.
bool shaped(std::string_view text, std::string_view shape) {
  if (text.size() < shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

// The CSV of today's HAMLOG: "call","yy/mm/dd","hh:mmJ",...
bool csv_begins(std::string_view head) {
  if (!starts(head, "\"")) return false;
  size_t end = head.find("\",\"", 1);
  return end != std::string_view::npos && shaped(head.substr(end), "\",\"99/99/99\",\"99:99");
}

constexpr const char* replace_title = "KOB の出力ではないファイルがあります";
constexpr int replace_width_min = 40;
constexpr int path_room = 60;  // columns of the file's name in the question

}  // namespace

bool outform_begins(outform form, std::string_view head) {
  switch (form) {
    case outform::sheets:
      if (starts(head, compact_dot)) head.remove_prefix(compact_dot.size());
      return starts(head, sheet_head);
    case outform::email: return starts(head, "<SUMMARYSHEET VERSION=R1.0>");
    case outform::r2: return starts(head, "<SUMMARYSHEET VERSION=R2.1>");
    case outform::dupelist: return framed(head, dupelist_blanks);
    case outform::multlist: return framed(head, multlist_blanks);
    case outform::adif: return starts(head, "KOB contest log\r\n");
    case outform::adx: return starts(head, "<?xml") && head.find("<ADX>") != std::string_view::npos;
    case outform::cabrillo: return starts(head, "START-OF-LOG: 3.0\r\n");
    case outform::csv: return csv_begins(head);
  }
  return false;
}

outform export_form(exportkind kind) {
  switch (kind) {
    case exportkind::adif: return outform::adif;
    case exportkind::cabrillo: return outform::cabrillo;
    case exportkind::csv: return outform::csv;
    case exportkind::r2: return outform::r2;
    case exportkind::adx: return outform::adx;
  }
  return outform::adif;
}

std::initializer_list<outform> jal_forms() {
  static constexpr std::initializer_list<outform> forms = {outform::sheets, outform::email};
  return forms;
}

bool foreign_file(const std::string& path, std::initializer_list<outform> forms) {
  struct stat st {};
  // A name that is free, or a device or FIFO the output is written into, loses no file.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
  filefd f = file_open(path, O_RDONLY);
  char head[outform_head];
  ssize_t n = f.ok() ? read_full(f.get(), head, sizeof head) : -1;
  // A file that cannot be read cannot be told from a foreign one.
  if (n <= 0) return true;
  std::string_view h(head, static_cast<size_t>(n));
  return std::none_of(forms.begin(), forms.end(), [h](outform form) { return outform_begins(form, h); });
}

bool replace_asked(term& t, const std::string& path, std::initializer_list<outform> forms) {
  if (!foreign_file(path, forms)) return true;
  // The name's end is the part that tells it; a long one keeps that.
  std::string shown = path;
  if (shown.size() > path_room) shown = "…" + shown.substr(shown.size() - path_room + 2);
  std::string text = "  \e[42m1\e[m  置き換えます: " + shown + "\n  \e[43m2\e[m  出力を中止します。";
  int width = std::max(replace_width_min, static_cast<int>(shown.size()) + 20);
  t.m.gr.select(0, -1);
  int c = choicebox(t, replace_title, text, std::min(width, 78), 3, helpno::output_form);
  t.m.gr.select(1, -1);
  return c == 1;
}

std::string foreign_refusal(const std::string& path) {
  return path + " は KOB の出力ではないので置き換えません。消すか、-o で別の名前を指定して下さい";
}

}  // namespace kob
