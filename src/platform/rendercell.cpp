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

// The 256 single-byte glyphs, worked out once: a cell's character then costs a look-up, not the
// glyph tables and a search of the width table.
std::array<singleglyph, 256> make_singles() {
  std::array<singleglyph, 256> t{};
  for (int b = 0; b < 256; ++b) {
    singleglyph& g = t[static_cast<size_t>(b)];
    g.ch = sjis_cell_char(static_cast<uint16_t>(b), false);
    for (int wide = 0; wide < 2; ++wide) {
      const size_t w = static_cast<size_t>(wide);
      g.shown[w] = g.ch;
      if (term_columns(g.ch, wide ? 2 : 1) == 1) continue;
      g.block[w] = g.ch == full_block;
      g.shown[w] = g.block[w] ? U' ' : narrow_fallback(g.ch);
    }
  }
  return t;
}

const std::array<singleglyph, 256>& singles() {
  static const std::array<singleglyph, 256> t = make_singles();
  return t;
}

uint8_t flags_of(uint8_t attr) {
  uint8_t f = 0;
  if (attr & attrbit::blink) f |= penflag::blink;
  if (attr & attrbit::underline) f |= penflag::underline;
  if (attr & attrbit::reverse) f |= penflag::reverse;
  return f;
}

}  // namespace

void cellstyle::update(const graphics& gr, const renderopts& o) {
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = to_term(palette_rgb(gr.palette(i)), o.depth());
  for (int i = 0; i < 8; ++i)
    text[static_cast<size_t>(i)] = to_term(digital_rgb(static_cast<uint8_t>(i << 5)), o.depth());
  black = to_term(0, o.depth());
  wide_ambiguous = o.ambiguous == 2 ? 1 : 0;
  singles = &kob::singles();
}

void render_cell(const textscreen& scr, const graphics& gr, const cellbg& bg, const renderopts& o,
                 const cellstyle& st, int idx, rframe& out) {
  bool layer = gr.shown();
  int col = idx % screen_cols;
  const cell& c = scr.at(idx);
  termcolour fg = st.text[c.attr >> 5];
  bool secret = !(c.attr & attrbit::visible);
  uint8_t flags = secret ? 0 : flags_of(c.attr);
  bool paired = c.part == half::left && col + 1 < screen_cols &&
                scr.at(idx + 1).part == half::right && scr.at(idx + 1).code == c.code;
  bool plain = !(flags & (penflag::reverse | penflag::underline));
  rcell& r = out[idx];
  auto whole_bg = [&] { return layer ? st.palette[bg.cells[idx].whole & 15] : st.black; };

  // The left half decides for the pair: its character, or (secret, a plain full-width
  // blank) two blanks.
  if (c.part == half::right && col > 0 && out[idx - 1].cols == 2) {
    r = rcell{0, 0, 0, U' ', {}};
    return;
  }
  if (paired && !secret && !(c.code == wide_space && plain)) {
    char32_t u = sjis_cell_char(c.code, true);
    int w = term_columns(u, o.ambiguous);
    r = rcell{u, 2, static_cast<uint8_t>(w == 1 ? 1 : 0), ruled_arm(u), {fg, whole_bg(), flags}};
    return;
  }
  static constexpr singleglyph blank{U' ', {U' ', U' '}, {false, false}};
  const singleglyph& g = c.part == half::single && !secret ? (*st.singles)[c.code & 0xFF] : blank;
  if (g.ch == U' ' && plain) {
    // A blank shows only the graphics behind it: a half block where the halves differ.
    const cellcolours& cc = bg.cells[idx];
    if (layer && cc.top != cc.bottom && o.ambiguous != 2)
      r = rcell{upper_half, 1, 0, U' ', {st.palette[cc.top & 15], st.palette[cc.bottom & 15], 0}};
    else
      r = rcell{U' ', 1, 0, U' ', {fg, whole_bg(), 0}};
    return;
  }
  const size_t wide = static_cast<size_t>(st.wide_ambiguous);
  r = rcell{g.shown[wide], 1, 0, U' ', {fg, g.block[wide] ? fg : whole_bg(), flags}};
}

}  // namespace kob
