// CW terminal mode and the serial receive poll.
#include "cw/cw.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/vwin.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr int mark_colour = 10;   // the box colour of the window frames
constexpr int area_colour = 9;    // background 2, as the screen frame paints the area
constexpr int row_dots = 16;
constexpr int mark_left = 5;
constexpr int mark_right = 634;
constexpr int blank_keyset = 4;
constexpr int hidden_backlog = 2048;  // what waits for the terminal to show again
constexpr uint8_t notice_attr = 0xC1;  // yellow

void mark(cwlink& l, int colour) {
  int top = l.cfg.rsp, rows = l.cfg.rsh;
  l.m.gr.fillbox(mark_left, (top - 1) * row_dots + 1, mark_right, (top + rows - 1) * row_dots - 2, colour);
}

void notice(cwlink& l, std::string_view text) {
  if (l.display != cwterm::visible) return;
  vwin_putc(l.t, '\r', notice_attr);
  for (char c : text) vwin_putc(l.t, static_cast<uint8_t>(c), notice_attr);
  vwin_putc(l.t, '\r', notice_attr);
}

}  // namespace

void cw_terminal(cwlink& l) {
  if (!cw_on(l.cfg)) return;
  mark(l, mark_colour);
  if (l.cw.screen) l.cw.screen->keyset(blank_keyset);
  for (;;) {
    int c = getkey(l.t);
    if (c == key::ret && shiftstate(l.t, shiftbit::shift)) break;
    if (c == key::esc) {
      if (!shiftstate(l.t, shiftbit::ctrl)) break;
      cw_putc(l, key::esc);
      continue;
    }
    // The HELP key gives FS, and so does another key: the key itself is asked.
    if (c == key::fs && helpdown(l.t)) {
      if (l.t.win.showhelp) l.t.win.showhelp(helpno::cwterminal);
      continue;
    }
    cw_putc(l, static_cast<uint8_t>(c));
    if (c == key::ctrl_c) esc_out(l.m, "\x1b[>5h");
  }
  mark(l, area_colour);
  if (l.cw.screen) l.cw.screen->keyset(0);
}

void cw_receive(cwlink& l) {
  cw_keyerpoll(l);
  voice_poll(l);
  if (!l.cw.serialopen || l.cw.off || l.display == cwterm::none) return;
  sio_arrived_clear(l.cw.sio);
  if (sio_failed(l.cw.sio)) {
    // An adapter unplugged: what is typed goes on into the log; CW stops here.
    l.cw.off = true;
    l.cw.arrivals.reset();  // a dead line is no longer waited on
    notice(l, l.cw.dev.lost_notice);
    return;
  }
  if (l.display == cwterm::visible) {
    for (int c; (c = sio_getc(l.cw.sio)) >= 0;) {
      vwin_putc(l.t, static_cast<uint8_t>(c), l.cfg.rsr);
      cwlog_putc(l.cw.log, static_cast<uint8_t>(c));
    }
    return;
  }
  while (sio_count(l.cw.sio) > hidden_backlog) {
    int c = sio_getc(l.cw.sio);
    if (c < 0) break;
    cwlog_putc(l.cw.log, static_cast<uint8_t>(c));
  }
}

void cw_notice(cwlink& l, std::string_view text) { notice(l, text); }

}  // namespace kob
