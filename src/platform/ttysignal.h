// The part of the real terminal that signal handlers reach: the saved modes and what to write.
#pragma once
#include <signal.h>
#include <termios.h>

namespace kob::ttysig {

// Installs the handlers (the signals that end the program, TSTP, CONT, WINCH, the crashes) and an
// exit handler for the terminal on in/out; false when one is armed already.
bool arm(int in, int out, const termios& saved, const termios& raw);
// Puts the terminal back (modes and restore string) and removes the handlers.
void disarm();
// Writes the restore string and the saved modes; the handlers stay (a shell runs meanwhile).
void leave();
// Raw modes and the setup string again, and a redraw.
void enter();
void mouse(bool on);
bool take_redraw();
// Readable when a signal asked for attention; drain() empties it.
int wakefd();
void drain();

// A last action of the program's own for the fatal signals and crashes, run first: the keying
// line lets the key up there, so a program ended in the middle of an element never leaves the
// transmitter keyed. Async-signal-safe calls only; crash: the signal is one of the crashes (the
// program may be broken where it stopped). Null removes it.
void at_end(void (*fn)(bool crash));

// Holds back the signals whose handlers write to the terminal while the program writes to it,
// so that a restore string never lands inside a half-sent sequence. No signal mask changes (a
// frame costs its write alone): a handler that comes meanwhile leaves a mark and returns, and
// the end of the hold runs it. Holds nest; the outermost one runs what was left.
class hold {
 public:
  hold();
  ~hold();
  hold(const hold&) = delete;
  hold& operator=(const hold&) = delete;

 private:
  bool outer_;
};

}  // namespace kob::ttysig
