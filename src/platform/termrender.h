// The terminal renderer: the text screen over the graphics layer as UTF-8 and colour sequences,
// sending only what changed since the previous frame. It follows the models' change stamps, so a
// frame costs what changed, not what the screen holds.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/cellbg.h"
#include "platform/graphics.h"
#include "platform/termcolour.h"
#include "platform/termencode.h"
#include "platform/textscreen.h"

namespace kob {

struct renderopts {
  bool truecolor = true;  // 24-bit colour, else the nearest of `colours`
  int ambiguous = 1;      // columns the terminal gives an ambiguous-width character
  int colours = 256;      // without 24-bit colour: 256, 16 or 8
  // The terminal erases in the pen's background (ECH, EL, the lines a scroll blanks), as xterm
  // and the emulators after it do: a run of blanks is erased, not written.
  bool bce = false;
  int term_cols = 0;  // the terminal's width where known: a blanked line is only the screen's at 80
  int depth() const { return truecolor ? colours_direct : colours; }
  bool operator==(const renderopts&) const = default;
};

// One cell as the terminal is to show it.
struct rcell {
  char32_t ch = U' ';  // 0: the right half of the double-byte character to its left
  uint8_t cols = 1;    // grid columns the cell fills (2 for a double-byte character)
  uint8_t pad = 0;     // columns sent after ch when the terminal draws it narrower than cols
  char32_t padch = U' ';  // what fills them: a line continues a ruled line's right arm
  pen p;
  bool operator==(const rcell&) const = default;
};

using rframe = std::array<rcell, screen_cols * screen_rows>;

// A cell whose foreground does not show (a blank, neither underlined nor reversed) takes the
// foreground the terminal's pen has.
inline bool shows_fg(const rcell& c) {
  bool blank = (c.ch == U' ' || c.ch == U'\u3000') && (c.pad == 0 || c.padch == U' ');
  return !blank || (c.p.flags & (penflag::underline | penflag::reverse)) != 0;
}

// A blank of no attribute: what an erase leaves in the pen's background bg.
inline bool erased_blank(const rcell& c, const termcolour& bg) {
  return c.ch == U' ' && c.cols == 1 && c.pad == 0 && c.p.flags == 0 && c.p.bg == bg;
}

// A single-byte code's glyph: its character, and as the terminal shows it at each ambiguous
// width (index 0 narrow, 1 wide): a narrow stand-in where it would take two columns, or a block
// (a blank in the text colour).
struct singleglyph {
  char32_t ch = U' ';
  std::array<char32_t, 2> shown{};
  std::array<bool, 2> block{};
};

// What every cell of a frame reads of the terminal's settings and the palette, worked out once
// for them (a frame with other settings or another palette is worked out whole), not per cell.
struct cellstyle {
  std::array<termcolour, 16> palette{};  // each entry as the terminal is told it
  std::array<termcolour, 8> text{};      // the digital text colours, by attribute bits 5-7
  termcolour black{};
  int wide_ambiguous = 0;                // 1 where the terminal draws ambiguous characters wide
  const std::array<singleglyph, 256>* singles = nullptr;
  void update(const graphics& gr, const renderopts& o);
};

// One cell of a frame into out[idx]: its character through the cell glyph tables, colours from
// the attribute and the graphics layer (bg current), a half block for a blank over two-coloured
// dots. It depends on the text cells idx and idx + 1 and on out[idx - 1], which must be current.
// st must be updated for gr's palette and these settings.
void render_cell(const textscreen& scr, const graphics& gr, const cellbg& bg, const renderopts& o,
                 const cellstyle& st, int idx, rframe& out);

struct termrender {
  renderopts opts;

  // Forgets what the terminal shows: the next frame clears it and sends every cell.
  void invalidate() {
    valid_ = false;
    cursor_known_ = false;
  }
  // Appends to out what brings the terminal from the previous frame to this one; the cursor
  // position, shape and visibility come last.
  void frame(const textscreen& scr, const graphics& gr, std::string& out);

  uint64_t bg_scans() const { return bg_.scans; }
  uint64_t bg_cells_read() const { return bg_.cells_read; }
  // Cells worked out again by the last frame.
  int visited() const { return visited_; }

 private:
  void render_row(const textscreen& scr, const graphics& gr, int row,
                  const std::array<bool, screen_cols>& visit);
  // The row's cells that differ from what the terminal shows, among those visit_ names.
  void send_row(int row, std::string& out);
  // To col of the cursor's row by rewriting the cells before it, where they are fewer bytes
  // than the move and show in the pen the terminal has; false where they are not.
  bool rewrite_to(int col, std::string& out);
  // A cell at the cursor in pen p.
  void send_cell(const rcell& c, const pen& p, std::string& out);
  // Most cells are sent in the pen the terminal has: only a change is worked out.
  void set_pen(const pen& p, std::string& out) {
    if (!pen_known_ || !(p == pen_)) change_pen_to(p, out);
  }
  void change_pen_to(const pen& p, std::string& out);
  // The pen whose background most blanks of these rows of the frame have, to blank them in
  // by a scroll; none where they have no blank.
  std::optional<pen> blank_pen(int first_row, int rows) const;
  // The pen a cell is sent in: a blank keeps the pen's foreground, or where the pen changes
  // anyway takes the one the next cell sent that shows a foreground wants.
  pen pen_for(int row, int col, int last, const std::array<bool, screen_cols>& dirty) const;
  // The run of blanks of the same colours from col of row (up to last), and whether erasing
  // them, where the terminal erases in the pen's colours, takes fewer bytes than writing them
  // (to the line's end where they end it on a terminal as wide as the screen).
  struct blankrun {
    int n = 0;
    bool erase = false, to_end = false;
  };
  blankrun weigh_blanks(int row, int col, int last, const std::array<bool, screen_cols>& dirty) const;
  // Erases the run at the cursor, in the pen the terminal has; the cursor stays.
  void erase_blanks(int row, int col, const blankrun& r, std::string& out);
  // Whether the terminal is as wide as the screen: what it erases to the end of a line, or
  // blanks by a scroll, lies all within the screen.
  bool exact_width() const { return opts.term_cols == screen_cols; }
  // Rows that show what the terminal has some rows away (a log that scrolled), as a band the
  // terminal could move itself: top to bottom the margins round it, k the rows it moved up
  // (down when negative); k 0 where no band would save anything.
  struct band {
    int k = 0, top = 0, bottom = -1;
  };
  band find_band() const;
  // Whether a changed row shows what the terminal has a few rows away (as far as a band moves):
  // without one no band saves anything (find_band would find none), and no row is hashed for it.
  bool band_may_pay(const std::array<bool, screen_rows>& rows) const;
  // The band's rows sent either in place or after the terminal moved the band (margins, lines
  // deleted or inserted, margins off), whichever takes fewer bytes.
  void send_band(const band& b, std::array<bool, screen_rows>& rows, std::string& out);
  void scroll(const band& b, std::array<bool, screen_rows>& rows, std::string& out);
  void send_cursor(const cursorstate& want, std::string& out);

  bool valid_ = false;
  // What the terminal shows (prev_) and the frame being made (now_): equal outside the cells
  // a frame visits.
  rframe prev_{};
  rframe now_{};
  // The cells of each row this frame may have changed: those it visited, every cell of a row
  // the terminal moved. A frame's compare costs the cells it visited, not the row.
  std::array<std::array<bool, screen_cols>, screen_rows> visit_{};
  struct colspan {
    int first = screen_cols, last = -1;  // the first and last column visited
  };
  std::array<colspan, screen_rows> visit_span_{};
  // Hashes of the rows for the band search, made only for a frame that looks for a band:
  // hash_unknown until then (a row whose hash is that is only hashed again).
  static constexpr uint64_t hash_unknown = 0;
  std::array<uint64_t, screen_rows> prev_hash_{};  // of each row of prev_
  std::array<uint64_t, screen_rows> now_hash_{};   // of each row of now_, for this frame
  cellbg bg_;
  cellstyle style_;
  const textscreen* scr_of_ = nullptr;
  const graphics* gr_of_ = nullptr;
  renderopts opts_of_{};
  uint64_t scr_seen_ = 0, gr_seen_ = 0;  // the models' change counts at the last frame
  int visited_ = 0;
  // What the terminal is known to hold outside the cells.
  pen pen_{};
  bool pen_known_ = false;
  termcursor at_{};
  cursorstate cursor_{};
  bool cursor_known_ = false;
};

}  // namespace kob
