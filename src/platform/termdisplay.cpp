// Rate, resize and size handling around the renderer.
#include <algorithm>

#include "platform/termdisplay.h"
#include "platform/realterm.h"

namespace kob {

renderopts term_renderopts(const environment& env, int ambiguous) {
  renderopts o;
  auto ct = env.get("COLORTERM");
  o.truecolor = ct && (*ct == "truecolor" || *ct == "24bit");
  // TERM=linux and the like: the 16 ANSI colours (or 8), never 256-colour codes.
  int colours = colours_from_env(env);
  o.colours = colours >= 256 ? 256 : colours >= 16 ? 16 : 8;
  o.ambiguous = ambiguous == 2 ? 2 : 1;
  o.bce = erases_in_pen_colour(env);
  return o;
}

std::string small_notice(termsize size) {
  std::string now = " (" + std::to_string(size.cols) + "x" + std::to_string(size.rows) + ")";
  // The Japanese notice takes 33 columns before the size.
  const std::u8string ja = u8"端末を 80x25 以上に広げてください";
  if (size.cols >= 33 + static_cast<int>(now.size())) return std::string(ja.begin(), ja.end()) + now;
  std::string en = "KOB needs 80x25" + now;
  if (size.cols >= static_cast<int>(en.size())) return en;
  return std::string("80x25").substr(0, static_cast<size_t>(std::max(size.cols, 0)));
}

void termdisplay::refresh() { send(false); }

void termdisplay::flush() { send(true); }

void termdisplay::send(bool force) {
  held_ = false;
  if (!scr_ || !gr_ || !t_.started()) return;
  bool redraw = t_.take_redraw() || !have_size_;
  if (redraw) {
    size_ = t_.size();
    have_size_ = true;
    r_.opts.term_cols = size_.cols;
    r_.invalidate();
    sent_ = false;
  }
  bool small = size_.cols < screen_cols || size_.rows < screen_rows;
  if (small) {
    if (!small_ || redraw) {
      t_.write("\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + small_notice(size_));
      r_.invalidate();
    }
    small_ = true;
    return;
  }
  small_ = false;
  bool changed = !sent_ || scr_->changes() != scr_seen_ || gr_->changes() != gr_seen_ ||
                 !(scr_->cursor == cursor_);
  if (!changed) return;
  uint64_t now = clk_.monotonic_ms();
  if (!force && !redraw && sent_ && now - last_ms_ < min_interval_ms) {
    held_ = true;
    return;
  }
  out_.clear();
  r_.frame(*scr_, *gr_, out_);
  if (!out_.empty()) {
    t_.write(out_);
    ++frames_;
    bytes_ += out_.size();
  }
  scr_seen_ = scr_->changes();
  gr_seen_ = gr_->changes();
  cursor_ = scr_->cursor;
  last_ms_ = now;
  sent_ = true;
}

}  // namespace kob
