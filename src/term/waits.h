// Beeps and waits measured in display frames and seconds.
#pragma once
#include "platform/machine.h"

namespace kob {

inline constexpr int beep_frames = 3;      // one short beep
inline constexpr int beep_gap_frames = 2;  // the silence between two

// n short beeps, started and not waited for: 3 frames on, 2 frames off between two beeps.
soundpattern beep_pattern(int n);
void beep(machine& m, int n);
// Waits for n display frame starts.
void frame_wait(machine& m, int n);
// Waits until the seconds count has changed n times, or a key comes (returned); 0 after the wait.
int timed_wait(machine& m, int n);
// Waits for a key as long as it takes, the display kept current; returns it. Keys that came
// before are the caller's to drop first.
int key_wait(machine& m);
// Drops every key byte already waiting.
void keyflush(machine& m);

}  // namespace kob
