// The entry screen's frame on the graphics layer, its column titles and title row; the layouts.
#pragma once
#include "frame/framectx.h"

namespace kob {

// Palette roles of the frame (the palette screen names them).
namespace palrole {
inline constexpr int number = 2;
inline constexpr int frame = 3;
inline constexpr int pointer = 6;
inline constexpr int text = 7;
inline constexpr int background1 = 8;
inline constexpr int background2 = 9;
inline constexpr int background3 = 10;
inline constexpr int sleep = 11;
inline constexpr int title = 12;
inline constexpr int active = 13;
inline constexpr int ruled = 14;
inline constexpr int heading = 15;
}  // namespace palrole

// The graphics of the frame: boxes, bands, ruled lines; the palette when PAS= is 1.
void screen_frame(const framectx& k);
// The column titles of the form and the title row's name and version, in the text layer.
void frame_titles(const framectx& k);
// 1: the full-screen layout of pop-up screens; 0: the entry layout.
void layout_switch(framectx& k, int full);

}  // namespace kob
