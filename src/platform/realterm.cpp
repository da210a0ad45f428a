// Setting up the real terminal as a machine and putting it back.
#include "platform/realterm.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sjis.h"

namespace kob {
namespace {

// Asks the terminal whether it speaks the kitty keyboard protocol; the answer comes within a
// round trip or not at all.
bool kitty_answers(tty& t, keydecoder& kbd) {
  t.write("\x1b[?u");
  for (int waited = 0; waited < 200 && !kbd.kitty_flags(); waited += 10) {
    t.readbyte(0);
    kbd.pump();
    if (!kbd.kitty_flags()) ::usleep(10000);
  }
  return kbd.kitty_flags().has_value();
}

}  // namespace

int colours_from_env(const environment& env) {
  std::string term = env.get("TERM").value_or("");
  std::string ct = env.get("COLORTERM").value_or("");
  if (ct == "truecolor" || ct == "24bit") return 16777216;
  if (term.empty() || term == "dumb" || term.starts_with("vt")) return 0;
  if (term.find("256color") != std::string::npos || term.find("direct") != std::string::npos)
    return 256;
  if (term.find("16color") != std::string::npos || term == "linux") return 16;
  // Terminal emulators in use today all offer 256 colours, whatever their TERM says.
  for (const char* modern : {"xterm", "screen", "tmux", "rxvt", "vte", "gnome", "konsole",
                             "alacritty", "kitty", "foot", "wezterm", "st"})
    if (term.starts_with(modern)) return 256;
  return 8;
}

std::unique_ptr<realterm> realterm::open() {
  auto t = std::make_unique<tty>();
  if (t->start() < 0) return nullptr;
  return std::unique_ptr<realterm>(new realterm(std::move(t)));
}

realterm::realterm(std::unique_ptr<tty> t)
    : t_(std::move(t)),
      clk_(env_),
      bz_(*t_),
      kbd_(*t_, bz_),
      mse_(kbd_, *t_),
      disp_(*t_, clk_, term_renderopts(env_, t_->ambiguous())),
      m_(devices{kbd_, mse_, clk_, bz_, disp_, env_}) {
  disp_.attach(m_.scr, m_.gr);
  t_->watch(&m_.wake);
  clk_.on_wait = [this] { disp_.refresh(); };
}

termcaps realterm::probe() {
  termcaps caps;
  caps.colours = colours_from_env(env_);
  caps.answers_queries = t_->answered();
  caps.keyboard_protocol = kitty_answers(*t_, kbd_);
  return caps;
}

void realterm::restore() {
  if (!t_->started()) return;
  disp_.flush();
  t_->stop();
}

void print_to_shell(std::string_view sjis) {
  std::string text = sjis_to_utf8(sjis);
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kob
