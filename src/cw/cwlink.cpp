// Start and stop of the CW link: the terminal window, the back end, the start and end strings.
#include "cw/cw.h"
#include "cw/cwexpand.h"
#include "term/morse.h"
#include "term/vwin.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int window_col = 1;
constexpr int window_width = 78;
constexpr int stop_frames = 20;
constexpr int farewell_unit = 3;
constexpr const char* farewell = " __... ...__";
constexpr int drain_seconds = 2;
constexpr int key_poll_ms = 20;

void send_plain(cwlink& l, const std::string& text) {
  cw_send(l, cw_expand(cw_defined(l.cfg), nullptr, 0, text));
}

int ticks(int ms) { return (ms + itimer_tick_ms - 1) / itimer_tick_ms; }

// The PTT of its factory, or with KOB_PTT=keyer the keyer's own (none when the back end is not a
// keyer of the operator's).
void open_ptt(cwlink& l, textkeyer* keyer) {
  cwstate& cw = l.cw;
  if (cw.dev.ptt_keyer)
    cw.pttline = keyer ? keyer->own_ptt(cw.dev.ptt_lead_ms, cw.dev.ptt_tail_ms) : nullptr;
  else if (cw.dev.ptt)
    cw.pttline = cw.dev.ptt();
  else
    return;
  if (!cw.pttline) cw_notice(l, cw.dev.ptt_notice);
}

bool start_keyer(cwlink& l) {
  cwstate& cw = l.cw;
  cw.line = cw.dev.keyingline ? cw.dev.keyingline() : nullptr;
  cw.timer = cw.line && cw.dev.timer ? cw.dev.timer() : nullptr;
  if (!cw.line || !cw.timer) return false;
  cw.ky.timer = cw.timer.get();
  cw.ky.line = cw.line.get();
  cw.ky.tone = cw.dev.tone;
  cw.ky.ptt = cw.pttline.get();
  cw.ky.ptt_lead = ticks(cw.dev.ptt_lead_ms);
  cw.ky.ptt_tail = ticks(cw.dev.ptt_tail_ms);
  keyer_start(cw.ky);
  keyer_keying(cw.ky, true);
  keyer_monitor(cw.ky, cw_backend(l.cfg) == cwbackend::keyer_tone);
  return true;
}

// Lets the keyer key what the end string queued, unless a key is pressed first.
void keyer_drain(cwlink& l) {
  keyflush(l.m);
  while (!keyer_idle(l.cw.ky)) {
    l.m.disp.refresh();
    if (l.m.kbd.poll(key_poll_ms) >= 0) break;
  }
  keyflush(l.m);
}

}  // namespace

int cw_start(cwlink& l) {
  cwstate& cw = l.cw;
  cw.started = true;  // from here on the exit plays the farewell
  if (!cw_on(l.cfg)) return 0;
  vwin_open(l.t, window_col, l.cfg.rsp - 1, window_width, l.cfg.rsh, l.cfg.rsr, false);
  vwin_mode(l.t, vwinmode::cr_newline);
  l.display = cwterm::visible;
  // The PTT serves the printer-port keyer and the voice memories; other keyers key their own,
  // which KOB_PTT=keyer sets up with the lead and tail once the keyer is open.
  if (cw_bykeyer(l.cfg) || (!cw.dev.voice.folder.empty() && !cw.dev.ptt_keyer)) open_ptt(l, nullptr);
  if (cw_bykeyer(l.cfg)) {
    if (!start_keyer(l)) {
      cw.off = true;
      cw_notice(l, "CWキーイング回線が開けません (KOB_KEYLINE)。CWは使えません。");
    }
  } else if (cw_backend(l.cfg) == cwbackend::serial) {
    sioparam prm;
    prm.rate = l.cfg.rsx;
    cw.sio.family = cw.dev.family;
    std::unique_ptr<serialdev> dev = cw.dev.serial ? cw.dev.serial() : nullptr;
    auto* keyer = dynamic_cast<textkeyer*>(dev.get());
    if (dev && cw.dev.ptt_keyer) open_ptt(l, keyer);
    if (sio_open(cw.sio, prm, std::move(dev)) == 0) {
      cw.report = keyer ? &keyer->report() : nullptr;
      cw.serialopen = true;
      if (cw.sio.arrived >= 0) cw.arrivals = wakeup_source(l.m.wake, l.m.wake.add_fd(cw.sio.arrived));
    } else if (cw.dev.serial_notice.empty()) {
      return -1;
    } else {
      cw.off = true;
      cw_notice(l, cw.dev.serial_notice);
    }
  }
  send_plain(l, l.cfg.rss);
  return 0;
}

void cw_stop(cwlink& l) {
  cwstate& cw = l.cw;
  if (!cw.started) return;
  cw.started = false;
  voice_stop(l);  // the transmitter is let go before the farewell
  if (cw_bykeyer(l.cfg)) {
    send_plain(l, l.cfg.rse);
    // The end string is keyed before the keyer stops; a key cuts it short.
    if (cw.ky.started && !l.cfg.rse.empty()) keyer_drain(l);
    keyer_stop(cw.ky);
    frame_wait(l.m, stop_frames);
    morse_play(l.m, farewell_unit, farewell);
  } else if (cw_backend(l.cfg) == cwbackend::serial && cw.serialopen) {
    send_plain(l, l.cfg.rse);
    morse_play(l.m, farewell_unit, farewell);
    timed_wait(l.m, drain_seconds);  // lets the transmit ring drain
    cw.arrivals.reset();
    cw.report = nullptr;
    sio_close(cw.sio);
    cw.serialopen = false;
  } else {
    frame_wait(l.m, stop_frames);
    morse_play(l.m, farewell_unit, farewell);
  }
}

}  // namespace kob
