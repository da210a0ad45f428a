// The printer-port keyer: a queue of keyer codes keyed on the keying line by the 10 ms timer.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

#include "platform/devices.h"
#include "platform/itimer.h"
#include "platform/keyline.h"

namespace kob {

inline constexpr int keyer_queue = 256;
inline constexpr int keyer_min_free = 3;  // a character needs this many free slots
inline constexpr int keyer_start_dot = 7;  // 70 ms, about 17 words a minute
inline constexpr int keyer_dot_min = 3;
inline constexpr int keyer_dot_max = 20;

// The keyer's state. The program owns the write position, the speed and the two flags; the timer
// handler owns the read position, the pattern, the phase and the interval. Both sides touch them
// only while holding the timer's mask, which stands for the masked timer interrupt.
struct keyer {
  // Devices, given before keyer_start; a missing line or tone is simply not driven.
  itimer* timer = nullptr;
  keyline* line = nullptr;
  buzzer* tone = nullptr;
  // The transmitter's PTT, keyed ptt_lead ticks before a message's first element and let go
  // ptt_tail ticks after its last; null: none.
  keyline* ptt = nullptr;
  int ptt_lead = 0;
  int ptt_tail = 0;

  std::array<uint8_t, keyer_queue> queue{};
  int read = 0;
  int write = 0;
  int dot = keyer_start_dot;       // d, in 10 ms units
  int dash = 3 * keyer_start_dot;  // D
  bool monitor = true;  // the tone follows the key
  bool keying = false;  // the keying line follows the key
  bool started = false;

  const char* pattern = "";  // the element being keyed next, or the end of the pattern
  bool running = false;      // an element is being keyed (phase running)
  bool down = false;         // that element put the key down
  int interval = 10;
  bool ptt_on = false;
  bool tailing = false;  // the queue ran empty: the tail runs before the PTT goes up
  std::mutex ownmask;  // stands in for the timer's mask while there is no timer
};

// One byte from the program: queues its code, or acts on CTRL+C (3, empties the queue and returns
// how many codes it dropped), CTRL+U (21, faster), CTRL+D (4, slower) and BS (8: under KANA lock the
// Wabun correction; else takes back the last queued code and returns 1, or on an empty queue keys
// the Latin correction). -1 when a code would be queued into fewer than 3 free slots; 0 otherwise.
int keyer_put(keyer& k, uint8_t byte, bool kanalock);
// One expiry of the timer; re-arms it with the next interval.
void keyer_tick(keyer& k);
// Speed back to d = 7, queue emptied, key up, the timer armed for 100 ms. Nothing when started.
void keyer_start(keyer& k);
// The timer stopped, tone off and key up; what is still queued is never keyed.
void keyer_stop(keyer& k);
// Whether the keying line, respectively the tone, follows the key; each switches its device off.
void keyer_keying(keyer& k, bool on);
void keyer_monitor(keyer& k, bool on);
// Codes waiting.
int keyer_waiting(keyer& k);
// Nothing queued and no character being keyed.
bool keyer_idle(keyer& k);

}  // namespace kob
