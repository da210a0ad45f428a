// The shell command: the screen saved, the hooks out, the child on the terminal, all back again.
#include "entry/shell.h"

#include "frame/mousecodes.h"
#include "term/conout.h"
#include "term/mouse.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

// How long a click that ran the command may stay down before the child starts (display frames,
// about a second): a release still on its way would reach the child as typed text.
constexpr int release_frames = 60;

void release_wait(kobctx& k) {
  for (int i = 0; i < release_frames && mouse_buttons(k.t) != 0; ++i) frame_wait(k.m, 1);
}

}  // namespace

std::vector<std::string> shell_command(const environment& env, int clicked) {
  if (clicked == mouse_index_date) return {"date"};
  if (clicked == mouse_index_time) return {"date", "+%H:%M:%S"};
  for (const char* name : {"COMSPEC", "SHELL"})
    if (auto v = env.get(name); v && !v->empty()) return {*v};
  return {"/bin/sh"};
}

void shell(kobctx& k, childrunner& child, const std::function<void(bool on)>& hooks) {
  int clicked = k.t.mouse.index;
  release_wait(k);
  // The child cannot see the graphics layer, which is not saved: the frame is hidden.
  k.m.gr.select(0, 0);
  text_save(k.t, 0, 0, screen_cols - 1, screen_rows - 1);
  hooks(false);
  esc_out(k.m, "\x1b[>5l");
  cls(k.m);
  child.run(shell_command(k.m.env, clicked), clicked == mouse_index_date || clicked == mouse_index_time);
  // Mouse reports were off while the child ran: a button released meanwhile told no one.
  k.m.mse.release();
  k.t.mouse.lastbuttons = 0;
  hooks(true);
  text_restore(k.t, 0);
  k.m.gr.select(1, 1);
  esc_out(k.m, "\x1b[>5h");
}

}  // namespace kob
