// The terminal key decoder: terminal input bytes in, the PC-9801 console's key bytes, shift state
// and HELP key-down state out; also the mouse reports that share the input stream.
//
// Understood: xterm, VTE, tmux and rxvt sequences, the Linux console (ESC [ [ A for F1 ...), the
// kitty keyboard protocol (CSI code[:shifted] ; mods[:event] ; text u, with press, repeat and
// release events and the modifier keys reported alone), xterm modifyOtherKeys (CSI 27 ; mod ;
// code ~ and CSI code ; mod u), SGR mouse reports (CSI < b ; x ; y M/m) and X10 ones.
// KANA lock is toggled by Ctrl+Alt+K: terminals deliver it (ESC followed by 0x0B, or kitty's
// CSI 107 ; 7 u) and no key of the PC-9801 keyboard map uses it.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/devices.h"
#include "platform/ttyio.h"

namespace kob {

class keydecoder : public keyboard {
 public:
  // Refused input (a character Shift-JIS cannot hold) sounds one bell on bz.
  keydecoder(ttyio& tty, buzzer& bz) : tty_(tty), bz_(bz) {}

  int poll(int wait_ms) override;
  bool waiting() const override { return !queue_.empty() || back_ >= 0 || tty_.buffered(); }
  unsigned shiftstate() override;
  bool helpdown() override;
  void keytable(bool installed) override { table_ = installed; }
  bool keytable() const override { return table_; }

  // Decodes whatever has arrived, without waiting, so mouse reports are current.
  void pump();
  bool kana() const { return kana_; }
  int refusals() const { return refusals_; }
  mousestate pointer() const { return pointer_; }
  void release_buttons();
  // The next CSI row ; col R is a cursor position report (not a modified F3); taken once, and
  // only until the answer of primary device attributes asked after it.
  void expect_cursor_report() { expect_cpr_ = true; }
  std::optional<std::pair<int, int>> cursor_report();
  // The flags of a kitty protocol reply (CSI ? flags u), when one came.
  std::optional<int> kitty_flags() const { return kitty_flags_; }
  // Whether the terminal's primary device attributes came (every terminal answers them).
  bool device_attributes() const { return device_attributes_; }

  // How long the rest of a sequence may take to arrive after its first byte.
  static constexpr int sequence_ms = 30;

 private:
  struct keybyte {
    uint8_t b;
    uint8_t mods;
    bool help;
  };
  int next(int wait_ms);
  void decode(int b);
  void escape();
  void csi();
  void dispatch(const std::string& params, char final);
  void kittykey(int cp, int shifted, unsigned m, int event, const std::string& text);
  void emitkey(int key, char ch, unsigned mods);
  void plain(uint8_t b, unsigned mods);
  void text(char c, unsigned mods);
  void codepoint(uint32_t cp, unsigned mods);
  void utf8(uint8_t first, unsigned mods);
  void mousereport(int b, int x, int y, bool release);
  void push(uint8_t b, unsigned mods, bool help = false) {
    queue_.push_back({b, static_cast<uint8_t>(mods), help});
  }
  void pushbytes(std::string_view bytes, unsigned mods, bool help = false);
  void refuse();

  ttyio& tty_;
  buzzer& bz_;
  std::deque<keybyte> queue_;
  int back_ = -1;             // a byte read ahead that belongs to the next key
  bool table_ = false;
  bool kana_ = false;
  bool caps_ = false;
  bool events_ = false;       // the terminal reports press and release
  unsigned held_ = 0;         // modifier keys down, from press and release reports
  bool enddown_ = false;      // End (HELP) down, from press and release reports
  unsigned current_ = 0;      // modifiers carried by the key being processed
  bool current_help_ = false; // the key being processed is HELP
  int refusals_ = 0;
  mousestate pointer_;
  bool expect_cpr_ = false;
  std::optional<std::pair<int, int>> cpr_;
  std::optional<int> kitty_flags_;
  bool device_attributes_ = false;
};

// The mouse as SGR reports on the terminal: buttons and a position in dots (cell centres).
class termmouse : public mouse {
 public:
  termmouse(keydecoder& dec, ttyio& tty) : dec_(dec), tty_(tty) {}
  // Asks the terminal for button and drag reports in SGR form (modes 1002 and 1006), or stops them.
  void enable(bool on) override;
  mousestate state() override;
  void release() override;

 private:
  keydecoder& dec_;
  ttyio& tty_;
};

}  // namespace kob
