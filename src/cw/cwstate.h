// The CW link's run-long state, the devices it is given, and the parts of the run it works on.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "cw/cwlog.h"
#include "cw/cwterm.h"
#include "cw/keyer.h"
#include "cw/sio.h"
#include "cw/voice.h"
#include "logstore/logstore.h"
#include "platform/itimer.h"
#include "platform/keyline.h"
#include "platform/ptt.h"
#include "platform/serialdev.h"
#include "platform/textkeyer.h"
#include "platform/wakeups.h"
#include "term/term.h"

namespace kob {

// Where the back ends come from; the logger gives the real ones, tests their fakes. A factory that
// is missing or returns null means the device cannot be opened.
struct cwdevices {
  std::function<std::unique_ptr<serialdev>()> serial;
  // Empty: a serial line that does not open stops the program (the machine's own port). Else the
  // line is a keyer of the operator's that may be switched off: this is shown and CW is off.
  std::string serial_notice;
  std::string lost_notice = "RS-232C 回線が切れました。CWは使えません。";
  sioclock family = sioclock::mhz2_4576;
  std::function<std::unique_ptr<itimer>()> timer;
  std::function<std::unique_ptr<kob::keyline>()> keyingline;
  buzzer* tone = nullptr;  // the monitor tone; null: the keyer keys without one
  // The transmitter's PTT (KOB_PTT), keyed around each message; no factory: none. A factory that
  // returns null shows ptt_notice, and messages go out without PTT.
  std::function<std::unique_ptr<kob::keyline>()> ptt;
  // KOB_PTT=keyer: the PTT is the output of the keyer of the serial line's place (a WinKeyer,
  // cwdaemon), taken from it once it is open; a keyer without one shows ptt_notice.
  bool ptt_keyer = false;
  std::string ptt_notice;
  int ptt_lead_ms = ptt_default_lead_ms;
  int ptt_tail_ms = ptt_default_tail_ms;
  voicestate voice;  // the folder of the voice memories and their player
};

struct cwrepeat {
  int counter = 0;  // seconds since the last send; 0: no auto-repeat running
  int left = 0;     // sends still to come, 9 down to 1
  logrec line{};    // the entry line as it was when the repeat started
  bool voice = false;  // the repeat plays voice memory 1, not R01=
  bool relabelled = false;
  std::string saved;  // the F1 label's first seven characters under the countdown
};

// What the CW link asks of the screen; the top level implements it (src/logger/wiring.h).
class cwscreen {
 public:
  virtual void labels_changed(bool redraw) = 0;  // the key labels changed (shown at once with redraw)
  virtual void keyset(int set) = 0;              // the CW terminal selects set 4 and back 0

 protected:
  ~cwscreen() = default;
};

struct cwstate {
  cwstate() = default;
  cwstate(const cwstate&) = delete;
  cwstate& operator=(const cwstate&) = delete;
  ~cwstate() { keyer_stop(ky); }

  cwdevices dev;
  cwscreen* screen = nullptr;  // none until wired: the labels are kept, nothing is drawn

  bool started = false;     // cw_start ran
  bool serialopen = false;
  bool off = false;         // the back end failed or never opened: nothing is sent
  std::string keylabels;    // set 0 of the CW input-mode key line; empty until cw_keylabels
  cwrepeat repeat;
  cwlog log;

  // A keyer of the operator's own reports its break-ins here (null for the machine's own port).
  keyerreport* report = nullptr;
  unsigned breakins_seen = 0;
  wakeup_source arrivals;  // the key waits wake for bytes from the serial port
  std::unique_ptr<itimer> timer;
  std::unique_ptr<keyline> line;
  std::unique_ptr<keyline> pttline;
  // After the PTT line it keys: destroyed, and its message ended, first.
  std::unique_ptr<voiceplayer> player;
  uint64_t voice_ends_seen = 0;
  keyer ky;  // after the timer and the lines: destroyed first
  sioport sio;
};

// The parts of the run the CW functions use.
struct cwlink {
  const cfgdata& cfg;
  term& t;
  machine& m;
  const logstore& log;
  cwstate& cw;
  cwterm& display;  // the terminal window's mode, which the layout switch sets
};

}  // namespace kob
