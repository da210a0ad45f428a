// The Undo/history list: eight cleared pages, newest last, then the sixteen calls typed.
#include <cstdio>
#include <string>

#include "entry/pages.h"
#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "term/keyin.h"
#include "term/scrollsel.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr const char* undo_title = "Undo/履歴 ↑↓";
constexpr int list_lines = undo_depth + history_depth;
constexpr int list_shown = 8;
constexpr int list_width = 18;
constexpr int list_col = 1;
constexpr int list_keyset = 4;

// An entry whose call has a blank second character is empty.
std::string shown_call(std::string_view call) {
  if (call.size() < 2 || call[1] == ' ') return "------";
  return std::string(call);
}

std::string list_line(const kobctx& k, int item) {
  char buf[40];
  if (item <= undo_depth) {
    std::string call = shown_call(k.entry.undo[item - 1].rec.get(f_call));
    std::snprintf(buf, sizeof buf, "%2d.Undo %6.6s", undo_depth + 1 - item, call.c_str());
  } else {
    int n = item - undo_depth;
    std::string call = shown_call(k.entry.history[n - 1].data());
    std::snprintf(buf, sizeof buf, "%2d.履歴 %6.6s", n, call.c_str());
  }
  return buf;
}

}  // namespace

void undo_select(kobctx& k, int page) {
  const char esc[] = {static_cast<char>(key::esc), '\0'};
  scrollsel_reset(k.t);
  scrollsel_keys(k.t, esc, "", "", "");
  fkey_set(k, list_keyset);
  int row = k.cfg.listtop - 1;
  if (row + list_shown + 1 > screen_rows) row = screen_rows - list_shown - 1;
  dialog_open(k, list_col, row, list_width, list_shown + 1, undo_title);
  int item = scrollsel(
      k.t, [&k](int n) { return list_line(k, n); }, undo_depth, 1, list_lines);
  dialog_close(k);
  scrollsel_reset(k.t);
  fkey_set(k, 0);
  if (item >= 1 && item <= undo_depth) {
    const undoentry& u = k.entry.undo[item - 1];
    if (!field_blank(u.rec.get(f_call))) {
      k.pages[page] = u.rec;
      k.entry.slot[page] = u.st;
    }
  } else if (item > undo_depth && item <= list_lines) {
    k.pages[page].set(f_call, padcopy(k.entry.history[item - undo_depth - 1].data(), history_call));
  }
  page_show(k);
}

}  // namespace kob
