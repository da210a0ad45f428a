// The start-up question for the kitty keyboard protocol, against a pseudo-terminal that answers
// as kitty, foot or WezTerm do, whole or split in transit, or not at all.
#include <gtest/gtest.h>
#include <time.h>

#include <string>
#include <vector>

#include "platform/realterm.h"
#include "platform/testing/fakes.h"
#include "platform/tty.h"
#include "support/ptyterm.h"

namespace kob {
namespace {

TEST(keyboard_probe, the_whole_answer_is_read_and_typed_keys_stay) {
  struct row {
    const char* terminal;
    std::vector<std::string> pieces;  // the answer as it arrives
    int pause_ms;
    bool answers;
    int flags;
    std::string keys;  // what the program reads afterwards
  };
  const row rows[] = {
      {"kitty, in one piece", {"\x1b[?31u"}, 0, true, 31, ""},
      {"foot, split after ESC", {"\x1b", "[?31u"}, 5, true, 31, ""},
      {"WezTerm, split inside", {"\x1b[?", "3", "1u"}, 5, true, 31, ""},
      {"flags 0", {"\x1b[?0u"}, 0, true, 0, ""},
      {"a key typed before the answer", {"x", "\x1b[?31u"}, 5, true, 31, "x"},
      {"no answer", {}, 0, false, -1, ""},
      {"tmux: only the device attributes", {"\x1b[?1;2c"}, 0, false, -1, ""},
      {"kitty, then the device attributes", {"\x1b[?31u", "\x1b[?62;22c"}, 5, true, 31, ""},
      {"a key typed before the device attributes", {"y", "\x1b[?1;2c"}, 5, false, -1, "y"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    testing::ptyterm pt;
    tty t(pt.slave, pt.slave);
    ASSERT_EQ(t.start(), 0);
    pt.settle();
    if (!rw.pieces.empty()) pt.answer("\x1b[?u", rw.pieces, rw.pause_ms);
    testing::virtualclock clk;
    testing::recordbuzzer bz(clk);
    keydecoder dec(t, bz);
    // A deadline far beyond the answer: the wait ends with the answer, not at the deadline.
    time_t started = ::time(nullptr);
    EXPECT_EQ(keyboard_protocol_answers(t, dec, rw.pieces.empty() ? keyboard_probe_ms : 20000), rw.answers);
    EXPECT_LT(::time(nullptr) - started, 10) << "waited to the deadline";
    EXPECT_EQ(dec.kitty_flags().value_or(-1), rw.flags);
    std::string keys;
    for (int k = dec.poll(50); k >= 0; k = dec.poll(50)) keys += static_cast<char>(k);
    EXPECT_EQ(keys, rw.keys) << "nothing of the answer is read as typed keys";
    t.stop();
  }
}

// The ambiguous-width measurement does not wait for ever: a terminal slower than that (a loaded
// machine, a remote link) sends its cursor report later, just before the device attributes.
// "CSI 1 ; 2 R" is also SHIFT+F3 as xterm sent it once: taken as a key, it passed the opening
// prompt by itself.
TEST(keyboard_probe, a_cursor_report_later_than_the_measurement_is_no_key) {
  const std::string shift_f3 = "\x1b[1;2R", its_key = "\x1bU";  // its console code
  struct row {
    const char* terminal;
    bool reports_in_time;
    std::vector<std::string> pieces;  // what answers the keyboard query, as it arrives
    std::string typed;                // typed once the probe is over
    std::string keys;                 // what the program reads afterwards
  };
  const row rows[] = {
      {"the report late, then the device attributes", false, {shift_f3, "\x1b[?1;2c"}, "x", "x"},
      {"the report late and split", false, {"\x1b[1;", "2R\x1b[?62;22c"}, "x", "x"},
      {"the report late after kitty's answer", false, {"\x1b[1;3R\x1b[?31u", "\x1b[?62;22c"}, "", ""},
      {"no report at all: SHIFT+F3 after the probe is a key", false, {"\x1b[?1;2c"}, shift_f3, its_key},
      {"the report in time: SHIFT+F3 after the probe is a key", true, {"\x1b[?1;2c"}, shift_f3, its_key},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    testing::ptyterm pt;
    pt.cursor_answer = [&] { return rw.reports_in_time ? std::string("\x1b[1;2R") : std::string(); };
    tty t(pt.slave, pt.slave);
    ASSERT_EQ(t.start(), 0);
    EXPECT_EQ(t.answered(), rw.reports_in_time);
    pt.settle();
    pt.answer("\x1b[?u", rw.pieces, 5);
    testing::virtualclock clk;
    testing::recordbuzzer bz(clk);
    keydecoder dec(t, bz);
    keyboard_protocol_answers(t, dec, 20000);
    pt.type(rw.typed);
    std::string keys;
    for (int k = dec.poll(200); k >= 0; k = dec.poll(200)) keys += static_cast<char>(k);
    EXPECT_EQ(keys, rw.keys);
    t.stop();
  }
}

// The start's check stops the program on a terminal that does not answer queries: one whose
// cursor report comes after the measurement still answers them, and is waited for.
TEST(keyboard_probe, a_terminal_slower_than_the_measurement_still_answers_queries) {
  struct row {
    const char* terminal;
    bool reports_in_time;
    std::vector<std::string> pieces;  // after the keyboard query, 300 ms apart
    bool answers;
    int ambiguous;
  };
  const row rows[] = {
      {"in time", true, {"\x1b[?1;2c"}, true, 2},
      {"the report 300 ms after the keyboard query", false, {"", "\x1b[1;3R", "\x1b[?1;2c"}, true, 2},
      {"the report and the device attributes later still", false, {"", "", "\x1b[1;2R\x1b[?62;22c"}, true, 1},
      {"no report at all", false, {"\x1b[?1;2c"}, false, 1},
      {"mute", false, {}, false, 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    testing::ptyterm pt;
    pt.cursor_answer = [&] { return rw.reports_in_time ? std::string("\x1b[1;3R") : std::string(); };
    tty t(pt.slave, pt.slave);
    ASSERT_EQ(t.start(), 0);
    pt.settle();
    if (!rw.pieces.empty()) pt.answer("\x1b[?u", rw.pieces, 300);
    testing::virtualclock clk;
    testing::recordbuzzer bz(clk);
    keydecoder dec(t, bz);
    testing::mapenv env;
    termcaps caps = probe_terminal(t, dec, env);
    EXPECT_EQ(caps.answers_queries, rw.answers);
    EXPECT_EQ(caps.ambiguous, rw.ambiguous) << "the width as the report says, late or not";
    pt.type("x");
    EXPECT_EQ(dec.poll(200), 'x') << "nothing of the answers is read as a key";
    t.stop();
  }
}

}  // namespace
}  // namespace kob
