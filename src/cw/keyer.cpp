// The keyer: the queue with its free-slot rule, the speed controls, and the element phases of the tick.
#include "cw/keyer.h"

#include <algorithm>

#include "cw/morsetab.h"

namespace kob {
namespace {

constexpr uint8_t ctrl_c = 3;
constexpr uint8_t ctrl_d = 4;
constexpr uint8_t bs = 8;
constexpr uint8_t ctrl_u = 21;
constexpr int start_interval = 10;

std::unique_lock<std::mutex> masked(keyer& k) {
  return std::unique_lock<std::mutex>(k.timer ? k.timer->mask() : k.ownmask);
}

int used(const keyer& k) { return (k.write - k.read + keyer_queue) % keyer_queue; }
// One slot always stays empty, so that a full queue is not taken for an empty one.
int freeslots(const keyer& k) { return keyer_queue - 1 - used(k); }

int enqueue(keyer& k, uint8_t code) {
  if (freeslots(k) < keyer_min_free) return -1;
  k.queue[static_cast<size_t>(k.write)] = code;
  k.write = (k.write + 1) % keyer_queue;
  return 0;
}

void key(keyer& k, bool down) {
  k.down = down;
  if (k.keying && k.line) down ? k.line->on() : k.line->off();
  if (k.monitor && k.tone) down ? k.tone->on() : k.tone->off();
}

void tick_fn(void* ctx) { keyer_tick(*static_cast<keyer*>(ctx)); }

}  // namespace

int keyer_put(keyer& k, uint8_t byte, bool kanalock) {
  auto g = masked(k);
  // The controls need no slot: a full queue must still be emptied or slowed.
  switch (byte) {
    case ctrl_c: {
      int dropped = used(k);
      k.write = k.read;
      return dropped;
    }
    case ctrl_u:
      if (k.dot > keyer_dot_min && k.dash > 3 * keyer_dot_min) {
        k.dot -= 1;
        k.dash -= 3;
      }
      return 0;
    case ctrl_d:
      if (k.dot < keyer_dot_max && k.dash < 3 * keyer_dot_max) {
        k.dot += 1;
        k.dash += 3;
      }
      return 0;
    case bs:
      if (kanalock) return enqueue(k, morse_wabun_correction);
      if (used(k) > 0) {
        k.write = (k.write + keyer_queue - 1) % keyer_queue;
        return 1;
      }
      return enqueue(k, morse_latin_correction);
    default:
      break;
  }
  std::optional<uint8_t> code = morse_code(byte);
  if (!code) return 0;
  return enqueue(k, *code);
}

void keyer_tick(keyer& k) {
  // Runs with the mask held by the timer.
  if (*k.pattern) {
    if (!k.running) {
      char e = *k.pattern;
      if (e == '.' || e == '_') {
        key(k, true);
        k.interval = e == '.' ? k.dot : k.dash;
      } else {
        k.interval = 2 * k.dot;
      }
      k.running = true;
    } else {
      if (k.down) key(k, false);  // a pause element left the key up
      k.interval = k.dot;
      k.running = false;
      ++k.pattern;
    }
  } else if (k.read != k.write) {
    k.tailing = false;
    if (k.ptt && !k.ptt_on) {
      // The transmitter is switched over before the first element goes out.
      k.ptt->on();
      k.ptt_on = true;
      k.timer->arm(tick_fn, &k, std::max(1, k.ptt_lead));
      return;
    }
    k.pattern = morsetab[k.queue[static_cast<size_t>(k.read)]];
    k.read = (k.read + 1) % keyer_queue;
    k.interval = 2 * k.dot;
  } else if (k.ptt_on) {
    if (!k.tailing) {
      k.tailing = true;
      k.timer->arm(tick_fn, &k, std::max(1, k.ptt_tail));
      return;
    }
    k.ptt->off();
    k.ptt_on = k.tailing = false;
  }
  k.timer->arm(tick_fn, &k, k.interval);
}

void keyer_start(keyer& k) {
  if (k.started || !k.timer) return;
  {
    auto g = masked(k);
    k.dot = keyer_start_dot;
    k.dash = 3 * keyer_start_dot;
    k.running = false;
    k.interval = start_interval;
    k.read = k.write = 0;
    k.pattern = "";
    k.down = false;
    if (k.keying && k.line) k.line->off();
    if (k.monitor && k.tone) k.tone->off();
    if (k.ptt) k.ptt->off();
    k.ptt_on = k.tailing = false;
    k.started = true;
  }
  k.timer->arm(tick_fn, &k, start_interval);
}

void keyer_stop(keyer& k) {
  if (!k.started) return;
  auto g = masked(k);
  k.timer->cancel();
  if (k.tone) k.tone->off();
  if (k.keying && k.line) k.line->off();
  if (k.ptt) k.ptt->off();
  k.ptt_on = k.tailing = false;
  k.running = false;
  k.down = false;
  k.pattern = "";
  k.started = false;
}

void keyer_keying(keyer& k, bool on) {
  auto g = masked(k);
  k.keying = on;
  if (k.line) k.line->off();
}

void keyer_monitor(keyer& k, bool on) {
  auto g = masked(k);
  k.monitor = on;
  if (k.tone) k.tone->off();
}

int keyer_waiting(keyer& k) {
  auto g = masked(k);
  return used(k);
}

bool keyer_idle(keyer& k) {
  auto g = masked(k);
  return used(k) == 0 && *k.pattern == '\0' && !k.running;
}

}  // namespace kob
