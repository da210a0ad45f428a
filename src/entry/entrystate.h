// The entry loop's run-long state: current page, per-page editing state, undo stack, call history.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/logrec.h"
#include "frame/entryform.h"

namespace kob {

inline constexpr int entry_pages = 12;               // pages Ａ to Ｌ
inline constexpr int defaults_slot = entry_pages;    // the slot after them: the defaults entry
inline constexpr int entry_slots = entry_pages + 1;
inline constexpr int undo_depth = 8;
inline constexpr int history_depth = 16;
inline constexpr int history_call = 6;    // a history entry is compared on its six characters
inline constexpr int pagememo_len = 60;

using entrypages = std::array<logrec, entry_slots>;  // the pages, then the defaults entry
using pagememo = std::array<char, pagememo_len + 1>;  // blank-padded text and a terminator
using historycall = std::array<char, history_call + 1>;

constexpr pagememo blank_memo() {
  pagememo m{};
  for (int i = 0; i < pagememo_len; ++i) m[i] = ' ';
  return m;
}
constexpr historycall blank_historycall() {
  historycall c{};
  for (int i = 0; i < history_call; ++i) c[i] = ' ';
  return c;
}

// What an entry slot keeps beside its logrec.
struct pagestate {
  int16_t field = 0;  // current field 0..19
  int16_t fresh = 1;  // 1 after the slot was blanked
  pagememo memo = blank_memo();
  // What the user-list lookup put into the page for the call in its call field (blank where
  // it put nothing); not kept by the resume file.
  logrec filled{};
};

// A page cleared by TAB or CSD "D", whole.
struct undoentry {
  logrec rec{};
  pagestate st{};
};

// Plain data throughout, so the resume file can save and restore it as it stands.
struct entrystate {
  int16_t page = 0;                                  // current page 0..11
  std::array<pagestate, entry_slots> slot{};         // beside kobctx::pages, index 12 the defaults
  std::array<undoentry, undo_depth> undo{};          // oldest first
  std::array<historycall, history_depth> history = [] {
    std::array<historycall, history_depth> h{};
    h.fill(blank_historycall());
    return h;
  }();                                               // newest first
  pagememo common = blank_memo();  // the common memo shared by all pages
  bool cursor_after = false;  // the next edit starts just after the field's text, not in column 1
};

// The marks the page on screen carries, said in words on the status row beside their colours:
// the worked-before area shows a dupe (until the lookup areas are cleared), the new-multiplier
// colour stands on a field (until the page is drawn again).
struct entrymarks {
  bool dupe = false;
  bool newmult = false;
};

// What other subsystems plug into the entry loop, each given only the page. Every slot is a pure
// virtual: the top level's parts (src/logger/wiring.h) implement them all, so a part left out is a
// compile error, not a key that does nothing.
class entryhooks {
 public:
  virtual ~entryhooks() = default;
  // Lookups that fill fields of the page.
  virtual int hamlog_lookup(logrec& r) = 0;   // the call field is left; the QSOs listed
  virtual void user_lookup(logrec& r) = 0;    // the portable field is left; F13
  virtual void qth_lookup(logrec& r) = 0;     // QTH from the code field
  virtual void citypick(logrec& r) = 0;       // SHIFT+HELP; a second click on the code
  // The operator's aids: each change of the call field while it is edited (true when the check
  // stands in the HAMLOG area), its end, CTRL+P.
  virtual bool call_typed(const logrec& r, std::string_view typed) = 0;
  virtual void call_done() = 0;
  // The call is left: the call history fills blank fields; the bits of those it filled.
  virtual unsigned prefill(logrec& r) = 0;
  // The received number the call history knows for a call (the band map's multiplier marks).
  virtual std::string history_exch(std::string_view call) const = 0;
  virtual void partial_toggle() = 0;
  // The rate on the entry form (at the start, after each commit, correction or pack, each
  // minute), and its window (CTRL+R).
  virtual void rate_show() = 0;
  virtual void rate_window() = 0;
  // Screens of their own that return to the entry loop.
  virtual void defaults_screen() = 0;    // F11
  virtual void correction() = 0;         // F15
  virtual void pack() = 0;               // F16
  virtual void multlist() = 0;           // F17
  // F18; term::mouse.index is mouse_index_date or mouse_index_time after a click
  // on the clock's date or time, -1 after the key.
  virtual void shell() = 0;
  virtual void jarllog() = 0;            // F19
  virtual void hamlog_menu() = 0;        // F20
  virtual void simple_correction() = 0;  // SHIFT+↑
  // HOME: returns the memo form's page; term::mouse.index is mouse_index_page_memo or
  // mouse_index_common_memo after a click on "ＰＧ", -1 after the key.
  virtual int memo_form() = 0;
  // The CW keyer in CW input mode: true when it took the key; and sending a memory.
  virtual bool cw_key(int key) = 0;
  virtual void cw_send(int memory) = 0;
};

}  // namespace kob
