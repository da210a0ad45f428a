// The help viewer: page lookup in the stream, the screens of a page list with their footers.
#include "term/helpview.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>

#include "platform/devices.h"
#include "platform/fileio.h"
#include "platform/sjis.h"
#include "term/conout.h"
#include "term/helpstream.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/term.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {

const char* const help_header =
    "\e[1;4f\e[42m                                                                          \e[m"
    "\e[1;32f\e[7m ＫＯＢ ＨＥＬＰ \e[m";

namespace {

// More than any help text needs; a damaged span cannot make the viewer read a whole disk.
constexpr uint64_t help_read_max = 16u << 20;

struct footer {
  int code;
  const char* text;
};
constexpr footer footers[] = {
    {help_next,
     "\e[24;19f\e[42m \e[7m ヘルプ次頁: \e[43m Any \e[42m \e[24;43f \e[7m ヘルプ終了: \e[43m ESC \e[42m \e[m"},
    {help_last, "\e[24;31f\e[42m \e[7m ヘルプ終了: \e[43m Any \e[42m \e[m"},
    {help_menu, "\e[24;31f\e[42m \e[7m コ マ ン ド 入 力 \e[42m \e[m"},
};

const char* footer_of(int code) {
  for (const footer& f : footers)
    if (f.code == code) return f.text;
  return footers[1].text;
}

// The stream bytes in text mode: a 0x1A byte ends the text where DOS stopped.
std::optional<std::string> read_stream(const std::string& path, const helpspan& span) {
  filefd f = file_open(path, O_RDONLY);
  if (!f.ok()) return std::nullopt;
  uint64_t n = std::min(span.end - std::min(span.start, span.end), help_read_max);
  std::string s(n, '\0');
  ssize_t got = read_full(f.get(), s.data(), s.size(), static_cast<off_t>(span.start));
  s.resize(static_cast<size_t>(std::max<ssize_t>(got, 0)));
  if (auto eof = s.find('\x1a'); eof != std::string::npos) s.resize(eof);
  return s;
}

// Inside the frame drawn around rows 0..23 and columns 0..79.
constexpr int inner_left = 1, inner_right = screen_cols - 2, inner_bottom = screen_rows - 3;

// Writes one body line from the console's position, escape sequences whole (colours take effect
// however long the line is) and characters only while they fit inside the frame.
void clipped_line(console& con, std::string_view line) {
  for (size_t i = 0; i < line.size();) {
    uint8_t b = static_cast<uint8_t>(line[i]);
    if (b == 0x1b) {
      size_t end = i + 1;
      if (end < line.size() && line[end] == '[') {
        ++end;
        while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7e)) ++end;
      }
      end = std::min(end + 1, line.size());
      con.write(line.substr(i, end - i));
      i = end;
      continue;
    }
    size_t n = sj_islead(b) && i + 1 < line.size() ? 2 : 1;
    bool inside = con.row() >= 1 && con.row() <= inner_bottom && con.col() >= inner_left &&
                  con.col() + static_cast<int>(n) - 1 <= inner_right;
    if (inside) con.write(line.substr(i, n));
    i += n;
  }
}

void show_page(console& con, const helppage& p) {
  char pos[32];
  std::snprintf(pos, sizeof pos, "\e[%d;1f", p.row);
  con.write(pos);
  for (const std::string& line : p.lines) {
    // Lines below the frame's last inner row are not drawn: nothing goes over the frame.
    if (con.row() > inner_bottom) break;
    // An offset of 0 keeps the line at the left: the console reads "\e[0C" as one column.
    if (p.col > 0) {
      std::snprintf(pos, sizeof pos, "\e[%dC", p.col);
      con.write(pos);
    }
    int row = con.row();
    clipped_line(con, line);
    con.move(0, row + 1);
  }
}

void swallow(term& t) {
  frame_wait(t.m, 1);
  pollkey(t);
}

}  // namespace

int helpview(term& t, const std::string& path, std::string_view header, const std::vector<int>& pages) {
  if (shiftstate(t, shiftbit::shift | shiftbit::grph | shiftbit::ctrl) && helpdown(t)) return 0;
  pollkey(t);
  swallow(t);
  helpspan span = help_locate(path);
  if (span.status < 0) return span.status;

  console& con = t.m.con;
  textsave screen = cells_copy(t.m.scr, 0, 0, screen_cols - 1, screen_rows - 1);
  const cursorstate cursor = t.m.scr.cursor;
  con.write("\e[s");
  auto restore = [&] {
    cells_put(t.m.scr, screen);
    con.write("\e[u");
    t.m.scr.cursor = cursor;
  };

  int key = 0;
  size_t i = 0;
  while (i < pages.size()) {
    con.write("\e*");
    draw_frame(t.m, 0, 0, screen_cols - 1, screen_rows - 2, help_frame_attr);
    con.write(header);
    std::optional<std::string> stream = read_stream(path, span);
    if (!stream) {
      restore();
      return -3;
    }
    int code = help_last, lastpage = 0;
    for (; i < pages.size(); ++i) {
      if (pages[i] < 0) {
        code = pages[i];
        ++i;
        break;
      }
      std::optional<helppage> p = help_page(*stream, pages[i]);
      if (!p) {
        restore();
        return -4;
      }
      show_page(con, *p);
      lastpage = pages[i];
    }
    con.write(footer_of(code));
    char num[40];
    std::snprintf(num, sizeof num, "\e[24;74f\e[42m %d \e[m", lastpage);
    con.write(num);
    key = getkey(t);
    swallow(t);
    swallow(t);
    if (key == key::esc || code != help_next) break;
  }
  restore();
  return key;
}

int helpmenu(term& t, const std::string& path, std::string_view header, int menupage,
             const std::vector<int>& subpages) {
  int r = helpview(t, path, header, {menupage, help_menu});
  if (r <= 0) return r;
  if (r < '1' || r > '9') return -1;
  size_t at = static_cast<size_t>(r - '1');
  if (at >= subpages.size()) return r;
  return helpview(t, path, header, {subpages[at], help_last});
}

}  // namespace kob
