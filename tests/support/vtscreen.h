// Test helper: a libvterm terminal that takes the renderer's bytes and shows what a terminal
// would (cells as UTF-8, colours, attributes, cursor). Header only: a test program that
// includes it links vterm.
#pragma once
#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kob::testing {

struct vtcell {
  std::string text;     // the cell's characters as UTF-8 (a blank where none was written or all were
                        // erased), "" for the right half of a wide one
  int width = 1;
  uint32_t fg = 0;      // 0xRRGGBB after the palette
  uint32_t bg = 0;
  int fg_index = -1;    // the 256-colour index when the colour was sent as one
  int bg_index = -1;
  bool bg_default = false;
  bool reverse = false, blink = false, underline = false;
  bool bold = false;  // the bright half of the foreground where only 8 colours exist
};

class vtscreen {
 public:
  explicit vtscreen(int rows = 25, int cols = 80) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    cbs_.settermprop = &vtscreen::prop;
    cbs_.bell = [](void* user) {
      ++static_cast<vtscreen*>(user)->bells;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &cbs_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &vtscreen::output, this);
  }
  ~vtscreen() { vterm_free(vt_); }
  vtscreen(const vtscreen&) = delete;
  vtscreen& operator=(const vtscreen&) = delete;

  void feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  vtcell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    vtcell r;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) append(r.text, c.chars[i]);
    if (c.chars[0] == static_cast<uint32_t>(-1)) r.text.clear();
    // A cell nothing was written to, or one erased, shows a blank.
    if (c.chars[0] == 0 && c.width == 1) r.text = " ";
    r.width = c.width;
    r.reverse = c.attrs.reverse;
    r.blink = c.attrs.blink;
    r.bold = c.attrs.bold;
    r.underline = c.attrs.underline != 0;
    r.bg_default = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
    if (VTERM_COLOR_IS_INDEXED(&c.fg)) r.fg_index = c.fg.indexed.idx;
    if (VTERM_COLOR_IS_INDEXED(&c.bg)) r.bg_index = c.bg.indexed.idx;
    r.fg = to_rgb(c.fg);
    r.bg = to_rgb(c.bg);
    return r;
  }

  // A row as text: empty cells as blanks, wide characters once.
  std::string row(int r) const {
    std::string out;
    for (int col = 0; col < cols_; ++col) {
      vtcell c = cell(r, col);
      if (c.width == 2) ++col;
      out += c.text.empty() ? " " : c.text;
    }
    return out;
  }

  int cursor_row() const { return pos().row; }
  int cursor_col() const { return pos().col; }
  bool cursor_visible = true;
  int cursor_shape = 0;
  bool cursor_blink = false;
  bool altscreen = false;
  int mouse = 0;
  int bells = 0;
  std::string replies;  // what the terminal answered (cursor reports and the like)

 private:
  VTermPos pos() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  uint32_t to_rgb(VTermColor c) const {
    vterm_screen_convert_color_to_rgb(screen_, &c);
    return uint32_t{c.rgb.red} << 16 | uint32_t{c.rgb.green} << 8 | c.rgb.blue;
  }
  static void append(std::string& s, uint32_t u) {
    if (u < 0x80) {
      s += static_cast<char>(u);
    } else if (u < 0x800) {
      s += static_cast<char>(0xC0 | (u >> 6));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      s += static_cast<char>(0xE0 | (u >> 12));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (u >> 18));
      s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  static int prop(VTermProp p, VTermValue* v, void* user) {
    auto* self = static_cast<vtscreen*>(user);
    switch (p) {
      case VTERM_PROP_CURSORVISIBLE: self->cursor_visible = v->boolean; break;
      case VTERM_PROP_CURSORSHAPE: self->cursor_shape = v->number; break;
      case VTERM_PROP_CURSORBLINK: self->cursor_blink = v->boolean; break;
      case VTERM_PROP_ALTSCREEN: self->altscreen = v->boolean; break;
      case VTERM_PROP_MOUSE: self->mouse = v->number; break;
      default: break;
    }
    return 1;
  }
  static void output(const char* s, size_t len, void* user) {
    static_cast<vtscreen*>(user)->replies.append(s, len);
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks cbs_{};
  int rows_, cols_;
};

}  // namespace kob::testing
