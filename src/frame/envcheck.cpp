// The check of the display environment, mapped onto the terminal.
#include "frame/envcheck.h"

#include <array>
#include <functional>

namespace kob {
namespace {

// Each step stands for one ability of the old machine's display; here a terminal ability or the
// graphics layer's own answer.
struct envstep {
  const char* name;
  const char* error;  // nullptr: the step only reports
  bool (*pass)(const framectx&, const termcaps&);
};

// The eight digital text colours, and the sixteen of the palette: the renderer shows the
// palette in the nearest of 16 ANSI colours when the terminal has no more.
bool digital_colours(const framectx&, const termcaps& c) { return c.colours >= 8; }
bool answers(const framectx&, const termcaps& c) { return c.answers_queries; }
bool palette_colours(const framectx&, const termcaps& c) { return c.colours >= 16; }
bool keyboard_protocol(const framectx&, const termcaps& c) { return c.keyboard_protocol; }

// The graphics routines answer: every drawing role leaves its dots where asked.
bool graphics_answers(const framectx&, const termcaps&) {
  graphics g;
  g.fillbox(0, 0, 15, 15, 3);
  g.line(20, 0, 30, 0, 4);
  g.box(40, 0, 50, 10, 5);
  g.circle(100, 100, 10, 6);
  g.paint(100, 100, 7, 6);
  grimage img = g.get(0, 0, 15, 15);
  g.put(200, 200, img);
  return g.point(8, 8) == 3 && g.point(25, 0) == 4 && g.point(40, 5) == 5 &&
         g.point(110, 100) == 6 && g.point(100, 100) == 7 && g.point(207, 207) == 3;
}

// Each of the 16 palette entries reads back the value written to it.
bool palette_reads_back(const framectx& k, const termcaps&) {
  graphics& g = k.m.gr;
  std::array<uint16_t, 16> saved{};
  for (int i = 0; i < 16; ++i) saved[i] = g.palette(i);
  bool ok = true;
  for (int i = 0; i < 16; ++i) {
    uint16_t probe = static_cast<uint16_t>((i * 0x111 + 0x5A5) & 0xFFF);
    g.set_palette(i, probe);
    ok = ok && g.palette(i) == probe;
  }
  for (int i = 0; i < 16; ++i) g.set_palette(i, saved[i]);
  return ok;
}

const envstep steps[] = {
    {"    DIP SW 1-8 ",
     "\x1b[35mERR\n\x1b[mディップスイッチの設定が８色デジタルモードになっています。\n"
     "ディップスイッチ 1-8 を確認して下さい。\n",
     digital_colours},
    {"CRGC       ",
     "\x1b[35mERR\n\x1b[mこの機種には、グラフィックチャージャーが登載されていません。\n"
     "グラフィックチャージャー登載機でご利用下さい。\n",
     answers},
    {"拡張VRAM   ",
     "\x1b[35mERR\n\x1b[mこの機種には、拡張ＧＶＲａｍが登載されていません。\n"
     "４０００色中１６色標示機種でご利用下さい。\n",
     palette_colours},
    {"    ECG(参考)  ", nullptr, keyboard_protocol},
    {"GLIO       ",
     "\x1b[35mERR\n\x1b[m拡張グラフィックＢＩＯＳ（ＧＬＩＯ）が登載されていません。\n"
     "ＧＬＩＯ登載機でご利用下さい。\n",
     graphics_answers},
    {"16 Color   ",
     "\x1b[35mERR\n\x1b[m計算機の設定が１６色モードになっていません。\n"
     "１６色モードに設定してからご利用下さい。\n",
     palette_reads_back},
};

}  // namespace

void envcheck(const framectx& k, const termcaps& caps) {
  k.m.con.write("拡張グラフィック環境の確認を行います。\n");
  for (const envstep& s : steps) {
    // Three steps to a row: the indented names begin one, so no name is broken at the edge.
    if (&s != steps && s.name[0] == ' ') k.m.con.write("\n");
    k.m.con.write(s.name);
    bool ok = s.pass(k, caps);
    if (!ok && s.error) fatal(k.way, s.error);
    k.m.con.write(ok ? "\x1b[36mOK\x1b[m    " : "\x1b[36mNO\x1b[m    ");
  }
  k.m.con.write("\n");
}

}  // namespace kob
