// What each text cell looks like on the terminal: glyph, grid columns, colours, half blocks.
#include "platform/cellwidth.h"
#include "platform/sjis.h"
#include "platform/termrender.h"

namespace kob {
namespace {

// A ruled-line character drawn one column wide in a two-column slot: the second column carries
// its right arm on, so the rules of the log sheets and the help boxes stay unbroken. The right
// arm of each box-drawing character from U+2500, sixteen a row: '.' none, 'l' light, 'h' heavy,
// 'd' double, 's' the dashed line itself.
constexpr char right_arms[] =
    "lh..ss..ss..lhlh"   // 2500
    "....lhlh....lhll"   // 2510
    "lhhh........llhh"   // 2520
    "llhhllhhllhhllhh"   // 2530
    "llllhlhhhlhhss.."   // 2540
    "d.dld...dld...dl"   // 2550
    "d...dlddlddldl.."   // 2560
    "l.....l...h.h.l.";  // 2570
static_assert(sizeof right_arms == 0x80 + 1);

char32_t ruled_arm(char32_t u) {
  if (u < U'\u2500' || u > U'\u257F') return U' ';
  switch (right_arms[u - U'\u2500']) {
    case 'l': return U'\u2500';
    case 'h': return U'\u2501';
    case 'd': return U'\u2550';
    case 's': return u;
    default: return U' ';
  }
}

constexpr char32_t upper_half = U'\u2580';
constexpr char32_t full_block = U'\u2588';
constexpr uint16_t wide_space = 0x8140;  // the full-width blank

// A narrow stand-in for a one-cell symbol the terminal would draw two columns wide.
char32_t narrow_fallback(char32_t u) {
  switch (u) {
    case U'\u2500': case U'\u2501': case U'\u2504': case U'\u2505': case U'\u2508':
    case U'\u2509': case U'\u2550': case U'\u2594':
      return U'-';
    case U'\u2502': case U'\u2503': case U'\u2506': case U'\u2507': case U'\u250A':
    case U'\u250B': case U'\u2551': case U'\u2595':
      return U'|';
    case U'\u2571': return U'/';
    case U'\u2572': return U'\\';
    case U'\u2573': return U'X';
    default: break;
  }
  if (u >= 0x2500 && u <= 0x257F) return U'+';
  if (u >= 0x2580 && u <= 0x259F) return U'#';
  return U'*';
}

struct cellctx {
  const renderopts& o;
  bool layer;          // graphics layer shown
  const graphics& gr;
  const cellbg& bg;
};

termcolour colour_of(const cellctx& x, int palette_index) {
  return to_term(palette_rgb(x.gr.palette(palette_index)), x.o.depth());
}

// A blank shows only the graphics behind it: a half block where the halves differ.
rcell blank_cell(const cellctx& x, int idx, termcolour fg) {
  rcell r;
  if (!x.layer) {
    r.p = pen{fg, to_term(0, x.o.depth()), 0};
    return r;
  }
  const cellcolours& c = x.bg.cells[idx];
  if (c.top != c.bottom && x.o.ambiguous != 2) {
    r.ch = upper_half;
    r.p = pen{colour_of(x, c.top), colour_of(x, c.bottom), 0};
    return r;
  }
  r.p = pen{fg, colour_of(x, c.whole), 0};
  return r;
}

uint8_t flags_of(uint8_t attr) {
  uint8_t f = 0;
  if (attr & attrbit::blink) f |= penflag::blink;
  if (attr & attrbit::underline) f |= penflag::underline;
  if (attr & attrbit::reverse) f |= penflag::reverse;
  return f;
}

}  // namespace

void render_cell(const textscreen& scr, const graphics& gr, const cellbg& bg, const renderopts& o,
                 int idx, rframe& out) {
  bool layer = gr.shown();
  cellctx x{o, layer, gr, bg};
  int col = idx % screen_cols;
  const cell& c = scr.at(idx);
  termcolour fg = to_term(digital_rgb(c.attr), o.depth());
  bool secret = !(c.attr & attrbit::visible);
  uint8_t flags = secret ? 0 : flags_of(c.attr);
  bool paired = c.part == half::left && col + 1 < screen_cols &&
                scr.at(idx + 1).part == half::right && scr.at(idx + 1).code == c.code;
  bool plain = !(flags & (penflag::reverse | penflag::underline));
  rcell& r = out[idx];

  // The left half decides for the pair: its character, or (secret, a plain full-width
  // blank) two blanks.
  if (c.part == half::right && col > 0 && out[idx - 1].cols == 2) {
    r = rcell{0, 0, 0, U' ', {}};
    return;
  }
  if (paired && !secret && !(c.code == wide_space && plain)) {
    char32_t u = sjis_cell_char(c.code, true);
    int w = term_columns(u, o.ambiguous);
    r = rcell{u, 2, static_cast<uint8_t>(w == 1 ? 1 : 0), ruled_arm(u), {fg, {}, flags}};
    r.p.bg = layer ? colour_of(x, bg.cells[idx].whole) : to_term(0, o.depth());
    return;
  }
  char32_t u = (c.part == half::single && !secret) ? sjis_cell_char(c.code & 0xFF, false) : U' ';
  if (u == U' ' && plain) {
    r = blank_cell(x, idx, fg);
    return;
  }
  r = rcell{u, 1, 0, U' ', {fg, {}, flags}};
  r.p.bg = layer ? colour_of(x, bg.cells[idx].whole) : to_term(0, o.depth());
  if (term_columns(u, o.ambiguous) != 1) {
    if (u == full_block) {
      // A block of the colour: a blank in that colour, whatever the terminal's widths.
      r.ch = U' ';
      r.p.bg = fg;
    } else {
      r.ch = narrow_fallback(u);
    }
  }
}

}  // namespace kob
