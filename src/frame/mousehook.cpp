// The logger's mouse hook: where a click landed, by what the screen shows, becomes a key code.
#include "frame/mousehook.h"

#include "frame/entryform.h"
#include "frame/idle.h"
#include "term/choice.h"
#include "term/keyin.h"
#include "term/mouse.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

// row from 1, column from 0, as the pointer's dot position gives them.
int entry_click(const framectx& k, int row, int col) {
  int& found = k.t.mouse.index;
  // A field answers on its own cells and on its column title in the row above.
  for (int f = 0; f < entry_fields; ++f) {
    const entryfield& ef = entry_form[f];
    int frow = k.cfg.nop + ef.row;
    if ((row == frow || row == frow - 1) && col >= ef.col - 1 && col < ef.col - 1 + ef.shown) {
      if (ef.click == mouse_code_field) found = f;
      return ef.click;
    }
  }
  if (row == k.cfg.nop) {
    if (col >= status_letters_col && col < status_letters_col + status_letters_width) {
      found = (col - status_letters_col) / 2;
      return mouse_code_page;
    }
    if (col >= status_pg_col && col < status_pg_col + status_pg_width) {
      found = mouse_index_page_memo + (col - status_pg_col) / 2;
      return fskey::home;  // the memo form
    }
    if (col >= status_help_col) return fskey::help;
  }
  if (row == k.cfg.ttp) {
    if (col >= 1 && col <= 3) return code_mode430;
    if (col >= 5 && col <= 12) {
      found = mouse_index_date;
      return fskey::f(18);  // the shell runs the date or time command
    }
    if (col >= 14 && col <= 21) {
      found = mouse_index_time;
      return fskey::f(18);  // the shell runs the date or time command
    }
  }
  if (row == k.frame().keylinerow) {
    int n = col / 8;
    return fskey::f((shiftstate(k.t, shiftbit::shift) ? 11 : 1) + n);
  }
  return 0;
}

// The memo form is the topmost window: page letters on its title row, the two memo rows below.
int memo_click(const framectx& k, int row, int col) {
  int r = row - 1;
  int left = win_rect(k.t, 0), top = win_rect(k.t, 1), right = win_rect(k.t, 2),
      bottom = win_rect(k.t, 3);
  if (left < 0 || r < top || r > bottom || col < left || col > right) return key::esc;
  if (r == top && col >= memo_letters_col && col < memo_letters_col + status_letters_width) {
    k.t.mouse.index = (col - memo_letters_col) / 2;
    return mouse_code_page;
  }
  if (r == top + 1 || r == top + 2) {
    k.t.mouse.index = r - top - 1;
    return mouse_code_memo;
  }
  return 0;
}

void wait_release(framectx& k, unsigned bit) {
  while (mouse_buttons(k.t) & bit) mouse_tracking(k);
}

}  // namespace

void mouse_tracking(framectx& k) {
  idle_service(k);
  frame_wait(k.m, k.cfg.mwa);
}

int mouse_click(framectx& k) {
  k.t.mouse.mods = 0;
  if (k.cfg.msp == 0) return 0;
  mousestate s = k.m.mse.state();
  unsigned now = (s.left ? mousebit::left : 0u) | (s.right ? mousebit::right : 0u);
  unsigned pressed = now & ~k.t.mouse.lastbuttons;
  k.t.mouse.lastbuttons = now;
  // The report's SHIFT and CTRL count as held while its code is processed: a terminal without
  // key release events tells them nowhere else.
  if (pressed != 0) k.t.mouse.mods = s.mods & (shiftbit::shift | shiftbit::ctrl);
  if (pressed & mousebit::right) {
    wait_release(k, mousebit::right);
    k.t.mouse.lastbuttons = mouse_buttons(k.t);
    return key::ret;
  }
  if (!(pressed & mousebit::left)) return 0;
  int target = k.t.mouse.target;
  if (target == mouse_target_choice) {
    int x = s.x, y = s.y;
    unsigned after =
        mouse_track(k.t, x, y, 0, 0, gr_width - 1, gr_height - 1, mouse_pointer_mode);
    k.t.mouse.lastbuttons = after;
    k.t.mouse.index = (y / 16) * screen_cols + x / 8;
    return mouse_choice_code;
  }
  int row = s.y / 16 + 1, col = s.x / 8;
  if (target == mouse_target_memo) return memo_click(k, row, col);
  if (target >= mouse_target_entry && target < mouse_target_entry + 100)
    return entry_click(k, row, col);
  return 0;
}

int mouse_hook(framectx& k) {
  idle_service(k);
  return mouse_click(k);
}

}  // namespace kob
