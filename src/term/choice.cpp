// Choice prompts: the bar over a window's rows, the numbered choice and the timed message window.
#include "term/choice.h"

#include <algorithm>

#include "term/conout.h"
#include "term/keyin.h"
#include "term/term.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

void bar_toggle(term& t, const window& w, int row) {
  for (int c = w.left; c <= w.right; ++c)
    t.m.scr.set_attr(c, row, t.m.scr.at(c, row).attr ^ attrbit::reverse);
}

}  // namespace

int barselect(term& t, int row) {
  if (t.win.stack.empty()) return row;
  const window w = t.win.stack.back();
  int first = std::min(w.top + 1, w.bottom);
  int bar = std::clamp(w.top + row, first, w.bottom);
  for (;;) {
    bar_toggle(t, w, bar);
    int k = editkey(t);
    if (k == 0 && t.hooks.abort != 0) k = t.hooks.abort;
    bar_toggle(t, w, bar);
    if (k == key::down) {
      bar = std::min(bar + 1, w.bottom);
    } else if (k == key::up) {
      bar = std::max(bar - 1, first);
    } else {
      t.win.lastkey = k;
      return bar - w.top;
    }
  }
}

int choicebox(term& t, std::string_view title, std::string_view text, int width, int rows,
              int helppage) {
  win_open(t, (screen_cols - width) / 2, t.win.choicerow - 2, width, rows, win_dialog_colour, title);
  win_print(t, text);
  const window w = t.win.stack.back();
  int choice = 1;
  int result = 0;
  while (result == 0) {
    t.mouse.target = mouse_target_choice;
    choice = barselect(t, choice);
    int k = t.win.lastkey;
    if (k == key::fs) {
      // HELP arrives as FS "H", or as FS alone without the key table; the letter is taken here so
      // it reaches no one else. HELP is asked first: a terminal knows it only while its key is read.
      bool help = helpdown(t);
      int letter = t.m.kbd.poll(0);
      if (letter == fskey::help || help) {
        if (t.win.showhelp) t.win.showhelp(helppage);
      }
      continue;
    }
    if (helpdown(t)) {
      if (t.win.showhelp) t.win.showhelp(helppage);
      continue;
    }
    if (k == mouse_choice_code) {
      int col = t.mouse.index % screen_cols, row = t.mouse.index / screen_cols;
      int line = row - w.top;
      if (col >= w.left && col <= w.right && line > 0 && line < rows) {
        choice = line;
        k = key::ret;
      }
    }
    if (k == key::ret && choice >= 1 && choice <= rows - 1) result = choice;
    else if (k > '0' && k - '0' < rows) result = k - '0';
    else if (k == '0' && rows > choice_zero) result = choice_zero;  // the tenth choice, as on the key line
    else if (k == key::esc) result = -1;
  }
  win_close(t);
  pollkey(t);
  t.mouse.target = mouse_target_none;
  // The cursor is hidden again, whatever the prompt's help or its caller showed.
  esc_out(t.m, "\x1b[>5h");
  return result;
}

int win_message(term& t, int col, int row, int width, int height, std::string_view title,
                std::string_view text, int seconds) {
  win_open(t, col, row, width, height, win_dialog_colour, title);
  win_print(t, text);
  int k = seconds > 0 ? timed_wait(t.m, seconds) : getkey(t);
  win_close(t);
  return k;
}

}  // namespace kob
