// The opening picture, the version banner and the opening screen.
#include "frame/opening.h"

#include <random>

#include "term/morse.h"
#include "frame/version.h"
#include "term/conout.h"
#include "term/stroke.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int first_colour = 7;  // random shapes take palette entries 7 to 15
constexpr int shapes = 20;

}  // namespace

void opening_picture(const framectx& k) {
  graphics& g = k.m.gr;
  g.select(0, 0);
  g.show(true);
  g.clear_all();
  // A fixed seed: the same picture at every start, circles or boxes by the second.
  std::minstd_rand rnd(10);
  auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
  bool circles = k.m.clk.now().second % 2 == 1;
  for (int i = 0; i < shapes; ++i) {
    int x = pick(gr_width), y = pick(gr_height);
    int colour = first_colour + pick(16 - first_colour);
    if (circles) {
      g.circle(x, y, 10 + pick(120), colour);
    } else {
      int w = 20 + pick(200), h = 20 + pick(150);
      g.box(x, y, x + w, y + h, colour);
    }
  }
  stroke_text(k.m, 45, 60, 0, "K", 250, 250, 13, 13);
  stroke_text(k.m, 195, 80, 0, "O", 250, 250, 14, 14);
  stroke_text(k.m, 348, 100, 0, "B", 250, 250, 15, 15);
  stroke_text(k.m, 60, 340, 6, "CONTEST LOG", 22, 24, 7, -1);
  stroke_text(k.m, 60, 370, 6, "FOR HAMLOG USER", 22, 24, 12, -1);
  k.m.disp.refresh();
  // The jingle sounds beside what follows: the prompt does not wait for it.
  morse_start(k.m, 3, "_._ ___ _...");
}

void version_screen(const framectx& k) {
  k.m.gr.show(false);
  putstr_at(k.m, 0, 0, kob_banner, attr_white);
  timed_wait(k.m, 60);
  k.m.gr.show(true);
  k.m.con.write("\x1b*");
}

void loadfail_screen(const framectx& k) {
  keyflush(k.m);
  k.m.gr.show(false);  // the lines stand clear of the opening picture
  k.m.con.write("\n\x1b[35m使えない機能があります。\x1b[m上の行を確かめてからキーを押してください。");
  key_wait(k.m);
  k.m.gr.show(true);
}

void opening_screen(const framectx& k, std::vector<std::string>& notes) {
  k.m.con.write("\x1b*");
  k.m.gr.show(false);
  k.m.con.write("\n");
  for (const std::string& note : notes) {
    k.m.con.write(note);
    k.m.con.write("\n");
  }
  notes.clear();
  k.m.con.write("\x1b[24;50f\x1b[46m何かキーを押してください。\x1b[m");
  putstr_at(k.m, 0, 0, kob_banner, attr_white);
  timed_wait(k.m, 60);
  k.m.gr.show(true);
  k.m.con.write("\x1b*");
}

}  // namespace kob
