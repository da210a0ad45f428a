// The scroll list: drawing the rows around the middle row, the keys, the mouse and the key function.
#include "term/scrollsel.h"

#include <algorithm>

#include "term/conout.h"
#include "term/keyin.h"
#include "term/mouse.h"
#include "term/sjtext.h"
#include "term/term.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

struct listrun {
  term& t;
  const scrollitemfn& item;
  const scrollwaitfn& wait;
  int first, last;
  bool select;
  int left = 0, right = 0, rowfirst = 0, bottom = 0, mid = 0, width = 0;
  int pending = -1;  // a key read ahead by fast scrolling

  int& cur() { return t.scroll.current; }
  int rows() const { return bottom - rowfirst + 1; }
  int lo() const { return select ? first : first + (mid - rowfirst); }
  int hi() const { return select ? last : last - (bottom - mid); }
  void hold() { cur() = std::max(std::min(cur(), hi()), lo()); }
  uint8_t barattr() const { return select ? scroll_bar_attr : scroll_item_attr; }

  void drawrow(int r) {
    int n = cur() + (r - mid);
    std::string text = n >= first && n <= last && item ? item(n) : std::string();
    putstr_at(t.m, left, r, padcopy(text, width), scroll_item_attr);
  }
  void bar(uint8_t attr) { fill_attr(t.m, left, mid, right, mid, attr); }
  void redraw(bool flush) {
    if (flush) keyflush(t.m);
    hold();
    for (int r = rowfirst; r <= bottom; ++r) drawrow(r);
    bar(barattr());
  }
};

int fskey(int letter) { return scroll_fskey + (letter & 0xFF); }

void wait_left_release(term& t) {
  while (t.m.mse.state().left) frame_wait(t.m, 1);
}

// Asks the key function with everything of the list saved around it; non-zero ends the list.
int ask(listrun& run, int key) {
  term& t = run.t;
  if (run.select) run.bar(scroll_item_attr);
  scrollstate saved = t.scroll;
  t.scroll.newitem.reset();
  // The saved copy runs: the key function may replace or reset the one in t.scroll while it runs.
  int r = saved.keyfn ? saved.keyfn(t, key) : scroll_defaultkeys(t, key);
  std::optional<int> moved = t.scroll.newitem;
  t.scroll = saved;
  t.scroll.newitem.reset();
  if (moved) t.scroll.current = *moved;
  run.redraw(false);
  return r;
}

// Steps one item; the rows move by one and only the row that comes free is drawn.
bool step(listrun& run, int dir) {
  int next = run.cur() + dir;
  if (next < run.lo() || next > run.hi()) return false;
  run.cur() = next;
  if (dir < 0) {
    scroll_chars_down(run.t.m, run.left, run.rowfirst, run.right, run.bottom);
    run.drawrow(run.rowfirst);
  } else {
    scroll_chars_up(run.t.m, run.left, run.rowfirst, run.right, run.bottom);
    run.drawrow(run.bottom);
  }
  run.bar(run.barattr());
  return true;
}

// The next key: a byte, 0x1C00 + letter for FS keys and the mouse buttons, or the wait hook's value.
// A drag that ends off the middle row moves the list and goes on waiting.
int readkey(listrun& run) {
  term& t = run.t;
  for (;;) {
    int k = run.pending;
    run.pending = -1;
    if (k < 0) k = t.m.kbd.poll(0);
    if (k < 0) {
      // The wait hook before the sleep, so what it shows of the current item comes at once.
      if (run.wait) {
        int w = run.wait();
        if (w != 0) return (w & 0xFF00) ? fskey(w) : w;
      }
      t.m.disp.refresh();
      k = t.m.kbd.poll(key_sleep_ms(t, static_cast<bool>(run.wait)));
    }
    if (k == key::fs) {
      int letter = t.m.kbd.poll(0);
      return fskey(letter < 0 ? 0 : letter);
    }
    if (k >= 0) return k;
    mousestate s = t.m.mse.state();
    if (s.left) {
      int x = (run.left + run.right + 1) * 4, y = run.mid * 16 + 8;
      mouse_track(t, x, y, run.left * 8, run.rowfirst * 16, run.right * 8 + 7, run.bottom * 16 + 15,
                  mouse_pointer_mode);
      int row = y / 16;
      run.cur() += row - run.mid;
      run.redraw(true);
      if (row == run.mid) return fskey('L');
    } else if (s.right) {
      while (t.m.mse.state().right) frame_wait(t.m, 1);
      return fskey('R');
    }
  }
}

int runlist(term& t, const scrollitemfn& item, int start, int first, int last,
            const scrollwaitfn& wait, bool select) {
  if (t.win.stack.empty()) return t.scroll.current;
  const window& w = t.win.stack.back();
  listrun run{t, item, wait, first, last, select};
  run.left = w.left;
  run.right = w.right;
  run.rowfirst = w.top + 1;
  run.bottom = w.bottom;
  run.mid = (w.top + w.bottom + 1) / 2;
  run.width = w.right - w.left + 1;
  if (run.rowfirst > run.bottom) return t.scroll.current;  // a window without item rows
  if (start >= 0) t.scroll.current = start;

  wait_left_release(t);
  keytable_save keys;
  keytable_install(t, true, keys);
  run.redraw(true);
  int result = 0;
  for (;;) {
    int k = readkey(run);
    if (k == key::up || k == key::down) {
      int dir = k == key::up ? -1 : 1;
      step(run, dir);
      // SHIFT with the arrow held: the repeats already waiting are taken at once.
      while (shiftstate(t, shiftbit::shift)) {
        int again = t.m.kbd.poll(0);
        if (again != k) {
          run.pending = again;
          break;
        }
        step(run, dir);
      }
      continue;
    }
    if (k == fskey('S') || k == fskey('U')) {
      run.cur() += (k == fskey('S') ? -1 : 1) * run.rows();
      run.redraw(true);
      continue;
    }
    if (k == fskey('C') || k == fskey('X')) {
      run.cur() = k == fskey('C') ? first : last;
      run.redraw(true);
      continue;
    }
    int r = ask(run, k);
    if (r != 0) {
      result = r < 0 ? r : t.scroll.current;
      break;
    }
  }
  if (select) run.bar(scroll_end_attr);
  keytable_install(t, false, keys);
  wait_left_release(t);
  return result;
}

}  // namespace

void scrollsel_reset(term& t) {
  t.scroll.seta.clear();
  t.scroll.setb.clear();
  t.scroll.setc.clear();
  t.scroll.setd.clear();
  t.scroll.keyfn = nullptr;
}

void scrollsel_keys(term& t, std::string_view a, std::string_view b, std::string_view c,
                    std::string_view d) {
  t.scroll.seta = a;
  t.scroll.setb = b;
  t.scroll.setc = c;
  t.scroll.setd = d;
}

void scrollsel_keyfn(term& t, scrollkeyfn fn) { t.scroll.keyfn = std::move(fn); }

void scroll_setitem(term& t, int item) { t.scroll.newitem = item; }

int scroll_defaultkeys(term& t, int key) {
  auto in = [](const std::string& set, int b) {
    return b > 0 && set.find(static_cast<char>(b)) != std::string::npos;
  };
  if ((key & 0xFF00) == scroll_fskey) {
    int letter = key & 0xFF;
    if (in(t.scroll.setc, letter)) return scroll_ending(key);
    if (in(t.scroll.setd, letter) || letter == 'L' || letter == 'R') return 1;
    return 0;
  }
  if (key < 0 || key > 0xFF) return 0;
  if (in(t.scroll.seta, key)) return scroll_ending(key);
  if (in(t.scroll.setb, key) || key == key::ret) return 1;
  return 0;
}

int scrollsel(term& t, const scrollitemfn& item, int start, int first, int last,
              const scrollwaitfn& wait) {
  return runlist(t, item, start, first, last, wait, true);
}

int scrollview(term& t, const scrollitemfn& item, int start, int first, int last,
               const scrollwaitfn& wait) {
  return runlist(t, item, start, first, last, wait, false);
}

}  // namespace kob
