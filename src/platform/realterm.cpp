// Setting up the real terminal as a machine and putting it back.
#include "platform/realterm.h"

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/sjis.h"

namespace kob {

namespace {

int64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

bool keyboard_protocol_answers(tty& t, keydecoder& kbd, int deadline_ms) {
  // A cursor report the start's measurement gave up on may still come, before the answers asked
  // for here: read as a key (its bytes are those of SHIFT+F3) it would pass the opening prompt.
  if (!t.answered()) kbd.expect_cursor_report();
  // The primary device attributes follow: every terminal answers them, after the keyboard
  // protocol's answer where it has one, so their answer ends the wait of a terminal that has none.
  t.write("\x1b[?u\x1b[c");
  // The decoder reads the whole answer, however the terminal splits it; keys typed meanwhile
  // stay queued for the program.
  int64_t end = now_ms() + deadline_ms;
  for (;;) {
    kbd.pump();
    if (kbd.kitty_flags() || kbd.device_attributes() || now_ms() >= end) break;
    ::usleep(5000);
  }
  return kbd.kitty_flags().has_value();
}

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

bool erases_in_pen_colour(const environment& env) {
  // tmux erases so whatever TERM it is given; GNU screen, whose TERM tmux often borrows, does not.
  if (env.get("TMUX")) return true;
  if (env.get("STY")) return false;
  std::string term = env.get("TERM").value_or("");
  if (term == "linux" || term.starts_with("linux-")) return true;
  for (const char* bce : {"xterm", "tmux", "rxvt", "vte", "gnome", "konsole", "alacritty", "kitty", "foot", "wezterm"})
    if (term.starts_with(bce)) return true;
  return false;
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
      tone_(sidetone::open(sidetonesettings{.hz = sidetone_pitch(env_)})),
      sound_(tone_ ? static_cast<buzzer&>(*tone_) : bz_),
      kbd_(*t_, sound_),
      mse_(kbd_, *t_),
      disp_(*t_, clk_, term_renderopts(env_, t_->ambiguous())),
      m_(devices{kbd_, mse_, clk_, sound_, disp_, env_}) {
  disp_.attach(m_.scr, m_.gr);
  t_->watch(&m_.wake);
  clk_.on_wait = [this] { disp_.refresh(); };
}

termcaps probe_terminal(tty& t, keydecoder& kbd, const environment& env) {
  termcaps caps;
  caps.colours = colours_from_env(env);
  caps.keyboard_protocol = keyboard_protocol_answers(t, kbd, t.answered() ? keyboard_probe_ms : slow_terminal_ms);
  std::optional<std::pair<int, int>> late = kbd.cursor_report();
  caps.answers_queries = t.answered() || late.has_value();
  caps.ambiguous = late ? ambiguous_columns(late->second) : t.ambiguous();
  return caps;
}

termcaps realterm::probe() {
  termcaps caps = probe_terminal(*t_, kbd_, env_);
  disp_.ambiguous(caps.ambiguous);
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
