// The send chain, the memories on the function keys, their labels and the auto-repeat CQ.
#include <cstdio>

#include "cw/cw.h"
#include "cw/cwexpand.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/vwin.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int memories = 9;
constexpr int label_width = 6;
constexpr int repeat_count = 9;     // sends after the first
constexpr int repeat_min = 30;
constexpr int repeat_max = 600;
constexpr const char* repeat_label = "1ﾉｺﾘ ｶｲ";  // seven bytes; the fifth becomes the count
constexpr int repeat_label_len = 7;
constexpr int repeat_digit_at = 4;
constexpr const char* repeat_digits = " 123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int repeat_beeps_start = 3;
constexpr int repeat_beeps_send = 1;
constexpr int repeat_beeps_stop = 2;

std::string label_of(std::string_view memory) {
  std::string head = sj_head(memory, label_width);
  size_t bar = head.find('|');
  return bar == std::string::npos ? head : head.substr(0, bar);
}

// The CQ of the repeat: voice memory 1 in a phone mode, else R01= with the line of its start.
void repeat_send(cwlink& l) {
  if (l.cw.repeat.voice)
    voice_play(l, 1);
  else
    cw_sendmem(l, l.cw.repeat.line, l.cfg.rmem[0]);
}

void redraw(cwlink& l) {
  if (l.cw.screen) l.cw.screen->labels_changed(true);
}

void relabel(cwlink& l) {
  std::string& line = l.cw.keylabels;
  if (line.size() < repeat_label_len) return;
  if (!l.cw.repeat.relabelled) {
    l.cw.repeat.saved = line.substr(0, repeat_label_len);
    l.cw.repeat.relabelled = true;
  }
  line.replace(0, repeat_label_len, repeat_label);
  int left = l.cw.repeat.left;
  line[repeat_digit_at] = left >= 0 && left < 36 ? repeat_digits[left] : ' ';
  redraw(l);
}

}  // namespace

void cw_putc(cwlink& l, uint8_t byte) {
  if (l.display == cwterm::visible) vwin_putc(l.t, byte, l.cfg.rst);
  if (!l.cw.off) {
    // A byte the full transmit ring or the full keyer queue refuses is lost, as on the line.
    if (cw_backend(l.cfg) == cwbackend::serial && l.cw.serialopen) sio_putc(l.cw.sio, byte);
    if (cw_bykeyer(l.cfg) && l.cw.ky.started)
      keyer_put(l.cw.ky, byte, shiftstate(l.t, shiftbit::kana) != 0);
  }
  cwlog_putc(l.cw.log, byte);
}

void cw_send(cwlink& l, std::string_view bytes) {
  for (char c : bytes) cw_putc(l, static_cast<uint8_t>(c));
}

void cw_sendmem(cwlink& l, const logrec& line, std::string_view memory) {
  cw_send(l, cw_expand(cw_defined(l.cfg), &line, l.log.logcount, cw_memtext(memory)));
}

void cw_keylabels(cwlink& l) {
  std::string labels[memories];
  for (int i = 0; i < memories; ++i) labels[i] = label_of(l.cfg.rmem[static_cast<size_t>(i)]);
  char text[128];
  std::snprintf(text, sizeof text,
                "1%6.6s 2%6.6s 3%6.6s 4%6.6s 5%6.6sZZ6%6.6s 7%6.6s 8%6.6s 9%6.6s 0 Term ",
                labels[0].c_str(), labels[1].c_str(), labels[2].c_str(), labels[3].c_str(),
                labels[4].c_str(), labels[5].c_str(), labels[6].c_str(), labels[7].c_str(),
                labels[8].c_str());
  l.cw.keylabels = text;
  l.cw.repeat.relabelled = false;
  if (cw_repeating(l))
    cw_autorepeat(l, cwrepeatmode::relabel);
  else if (l.cw.screen)
    l.cw.screen->labels_changed(false);
}

int cw_repeat_seconds(const cfgdata& cfg) {
  return cfg.rsa >= repeat_min && cfg.rsa <= repeat_max ? cfg.rsa : 0;
}

bool cw_repeating(const cwlink& l) { return l.cw.repeat.counter > 0; }

void cw_autorepeat(cwlink& l, int mode, const logrec* line) {
  cwrepeat& r = l.cw.repeat;
  switch (mode) {
    case cwrepeatmode::start:
      if (!line) return;
      if (cw_backend(l.cfg) != cwbackend::keyer_tone) beep(l.m, repeat_beeps_start);
      r.line = *line;
      r.voice = voice_keys(l, r.line);
      repeat_send(l);
      r.counter = 1;
      r.left = repeat_count;
      relabel(l);
      return;
    case cwrepeatmode::relabel:
      relabel(l);
      return;
    default:
      if (r.counter <= 0) return;
      beep(l.m, repeat_beeps_stop);
      r.counter = 0;
      if (r.relabelled && l.cw.keylabels.size() >= repeat_label_len)
        l.cw.keylabels.replace(0, repeat_label_len, r.saved);
      r.relabelled = false;
      redraw(l);
      return;
  }
}

void cw_second(cwlink& l) {
  cw_keyerpoll(l);  // a break-in since the last pass stops the repeat before it sends again
  cwrepeat& r = l.cw.repeat;
  if (r.counter <= 0) return;
  ++r.counter;
  if (r.counter <= cw_repeat_seconds(l.cfg)) return;
  beep(l.m, repeat_beeps_send);
  repeat_send(l);
  r.counter = 1;
  --r.left;
  if (r.left <= 0)
    cw_autorepeat(l, cwrepeatmode::stop);
  else
    relabel(l);
}

void cw_abort(cwlink& l) {
  cw_autorepeat(l, cwrepeatmode::stop);
  voice_stop(l);
  if (l.cw.off) return;
  if (cw_bykeyer(l.cfg) && l.cw.ky.started) keyer_put(l.cw.ky, keyerbyte::stop, false);
  // A TNC on the machine's own port may read CTRL+C otherwise: only a keyer is told.
  if (cw_backend(l.cfg) == cwbackend::serial && l.cw.serialopen && l.cw.report) {
    sio_drop(l.cw.sio);
    sio_putc(l.cw.sio, keyerbyte::stop);
  }
}

void cw_keyerpoll(cwlink& l) {
  if (!l.cw.report) return;
  unsigned now = l.cw.report->breakins.load();
  if (now == l.cw.breakins_seen) return;
  l.cw.breakins_seen = now;
  cw_autorepeat(l, cwrepeatmode::stop);
}

int cw_fkey(cwlink& l, const logrec& line, int key) {
  if (key == key::esc) {
    cw_abort(l);
    return 0;  // the entry loop goes on with ESC as before
  }
  if (key < fskey::f(1) || key > fskey::f(10)) return 0;
  int n = key - fskey::f(1);  // 0 is F1
  bool voice = voice_keys(l, line);
  if (n == 0) {
    if (cw_repeat_seconds(l.cfg) == 0)
      voice ? voice_play(l, 1) : cw_sendmem(l, line, l.cfg.rmem[0]);
    else if (cw_repeating(l))
      cw_autorepeat(l, cwrepeatmode::stop);
    else
      cw_autorepeat(l, cwrepeatmode::start, &line);
    return 1;
  }
  cw_autorepeat(l, cwrepeatmode::stop);
  if (n < memories && voice)
    voice_play(l, n + 1);
  else if (n < memories)
    cw_sendmem(l, line, l.cfg.rmem[static_cast<size_t>(n)]);
  else if (voice)
    voice_record(l);
  else
    cw_terminal(l);
  return 1;
}

}  // namespace kob
