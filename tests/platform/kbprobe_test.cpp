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

}  // namespace
}  // namespace kob
