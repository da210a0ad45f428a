// The CW link: memories, the send chain, the auto-repeat CQ, the CW terminal, start and stop.
#pragma once
#include <cstdint>
#include <string_view>

#include "cw/cwstate.h"

namespace kob {

// One byte: into the terminal window (when it shows) in the RST= colour, to the serial port or the
// keyer, and into the CW log.
void cw_putc(cwlink& l, uint8_t byte);
// The bytes of an expanded text, each through cw_putc.
void cw_send(cwlink& l, std::string_view bytes);
// A memory with the entry line's values: the part after the first "|", expanded and sent.
void cw_sendmem(cwlink& l, const logrec& line, std::string_view memory);

// The CW input-mode key line from R01= to R09=; a running auto-repeat keeps its countdown.
void cw_keylabels(cwlink& l);
// F1 to F10 of CW input mode ("a" to "j"): 1 when the key was one of them and was handled.
int cw_fkey(cwlink& l, const logrec& line, int key);

namespace cwrepeatmode {
inline constexpr int stop = 0;
inline constexpr int start = 1;
inline constexpr int relabel = 2;
}  // namespace cwrepeatmode
// The auto-repeat CQ: start with the line (mode 1), relabel the F1 key (2), stop with two beeps (0).
void cw_autorepeat(cwlink& l, int mode, const logrec* line = nullptr);
// Once for every new second the idle service sees.
void cw_second(cwlink& l);
// Whether an auto-repeat runs, and the seconds setting it runs on (0 when RSA= means none).
bool cw_repeating(const cwlink& l);
int cw_repeat_seconds(const cfgdata& cfg);

// ESC in CW input mode: the auto-repeat stops, and a keyer that can drop what it holds drops it.
void cw_abort(cwlink& l);
// What a keyer of the operator's own reported: the paddle's break-in stops the auto-repeat.
void cw_keyerpoll(cwlink& l);

// Whether F1 to F9 play voice memories for this line: a voice folder and a phone mode.
bool voice_keys(const cwlink& l, const logrec& line);
// Where voice memory 1 to 9 is: its name in the folder of KOB_VOICE, found without regard to case.
std::string voice_path(const cwlink& l, int memory);
// Plays voice memory 1 to 9; a file that cannot be played gives its message and a beep instead.
void voice_play(cwlink& l, int memory);
void voice_stop(cwlink& l);
// F10 in a phone mode: records a voice memory from the default capture device, its number typed
// first, the level shown until RETURN keeps it (ESC throws it away).
void voice_record(cwlink& l);
// The idle service's look at the player: a device that failed gives its message.
void voice_poll(cwlink& l);

// CW terminal mode (F10): keys go straight to the link until SHIFT+RETURN or ESC.
void cw_terminal(cwlink& l);
// The serial receive poll of the idle service.
void cw_receive(cwlink& l);
// A line of the link's own (a failed device) in the terminal window, when it shows.
void cw_notice(cwlink& l, std::string_view text);

// Opens the terminal window and the back end and sends RSS=: 0, or -1 when the serial port cannot
// be opened (the caller ends the program with "RS-232C 初期化失敗"). A keying line that cannot be
// opened only switches CW off, with its message in the window.
int cw_start(cwlink& l);
// Sends RSE=, closes the back end and plays the farewell.
void cw_stop(cwlink& l);

}  // namespace kob
