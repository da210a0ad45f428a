// The key decoder: terminal bytes in, PC-9801 key bytes, shift state and HELP state out.
#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/testing/fakes.h"
#include "support/text.h"

namespace kob {
namespace {

constexpr int gap = -2;  // a pause longer than the decoder's sequence timeout

// Terminal input as a byte script; a gap makes one read return nothing.
class scripttty : public ttyio {
 public:
  int readbyte(int) override {
    if (in.empty()) return -1;
    int b = in.front();
    in.pop_front();
    return b == gap ? -1 : b;
  }
  void write(std::string_view bytes) override { out += bytes; }
  void push(std::string_view s) {
    for (char c : s) in.push_back(static_cast<uint8_t>(c));
  }
  std::deque<int> in;
  std::string out;
};

struct decoderfix : ::testing::Test {
  testing::virtualclock clk;
  testing::recordbuzzer bz{clk};
  scripttty tty;
  keydecoder dec{tty, bz};

  // Every key byte the input gives, and the shift state while the first one is processed.
  std::string drain(unsigned* shift = nullptr, bool* help = nullptr) {
    std::string out;
    for (int b = dec.poll(0); b >= 0; b = dec.poll(0)) {
      if (out.empty() && shift) *shift = dec.shiftstate();
      if (out.empty() && help) *help = dec.helpdown();
      out += static_cast<char>(b);
    }
    return out;
  }
};

struct seqcase {
  const char* name;
  std::string in;
  std::string out;
  unsigned shift;
};

std::string hex(const std::string& s) {
  std::string h;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    h += buf;
  }
  return h;
}

void runtable(decoderfix& f, bool table, const std::vector<seqcase>& cases) {
  f.dec.keytable(table);
  for (const seqcase& c : cases) {
    SCOPED_TRACE(c.name);
    f.tty.push(c.in);
    f.tty.in.push_back(gap);
    unsigned shift = 99;
    EXPECT_EQ(hex(f.drain(&shift)), hex(c.out));
    if (!c.out.empty()) {
      EXPECT_EQ(shift & ~shiftbit::kana, c.shift);
    }
    EXPECT_EQ(f.dec.shiftstate() & ~shiftbit::kana, 0u) << "a modifier lasts only while its key is processed";
  }
}

constexpr unsigned S = shiftbit::shift, G = shiftbit::grph, C = shiftbit::ctrl;

TEST_F(decoderfix, every_key_with_the_program_key_table) {
  runtable(*this, true, {
      // xterm, VTE and tmux
      {"F1", "\x1bOP", "\x1c" "a", 0},
      {"F4", "\x1bOS", "\x1c" "d", 0},
      {"F5", "\x1b[15~", "\x1c" "e", 0},
      {"F10", "\x1b[21~", "\x1c" "j", 0},
      {"Shift+F1", "\x1b[1;2P", "\x1c" "k", S},
      {"Shift+F10", "\x1b[21;2~", "\x1c" "t", S},
      {"F11", "\x1b[23~", "\x1c" "k", 0},
      {"F12", "\x1b[24~", "\x1c" "l", 0},
      {"Page Down is ROLL UP", "\x1b[6~", "\x1c" "U", 0},
      {"Page Up is ROLL DOWN", "\x1b[5~", "\x1c" "S", 0},
      {"Insert", "\x1b[2~", "\x1c" "I", 0},
      {"Shift+Insert", "\x1b[2;2~", "\x1c" "I", S},
      {"Delete", "\x1b[3~", "\x1c" "D", 0},
      {"Home (tmux)", "\x1b[1~", "\x1c" "C", 0},
      {"Home (xterm)", "\x1b[H", "\x1c" "C", 0},
      {"Home (application mode)", "\x1bOH", "\x1c" "C", 0},
      {"Shift+Home", "\x1b[1;2H", "\x1c" "X", S},
      {"End is HELP", "\x1b[4~", "\x1c" "H", 0},
      {"End (xterm)", "\x1b[F", "\x1c" "H", 0},
      {"Shift+End", "\x1b[1;2F", "\x1c" "H", S},
      {"up", "\x1b[A", "\x0b", 0},
      {"down", "\x1b[B", "\x0a", 0},
      {"right", "\x1b[C", "\x0c", 0},
      {"left", "\x1b[D", "\x0e", 0},
      {"up (application mode)", "\x1bOA", "\x0b", 0},
      {"Shift+right", "\x1b[1;2C", "\x0c", S},
      {"Alt+right is GRPH", "\x1b[1;3C", "\x0c", G},
      {"Ctrl+left", "\x1b[1;5D", "\x0e", C},
      {"Shift+Return (extended keys)", "\x1b[13;2u", "\x0d", S},
      {"Ctrl+Return (extended keys)", "\x1b[13;5u", "\x0d", C},
      {"Shift+Return (modifyOtherKeys)", "\x1b[27;2;13~", "\x0d", S},
      {"Ctrl+Shift+a (modifyOtherKeys names the capital)", "\x1b[27;6;65~", "\x01", S | C},
      {"Ctrl+Return (modifyOtherKeys)", "\x1b[27;5;13~", "\x0d", C},
      {"Return", "\x0d", "\x0d", 0},
      {"Tab", "\t", "\t", 0},
      {"Shift+Tab", "\x1b[Z", "\t", S},
      {"Alt+Tab", "\x1b\t", "\t", G},
      {"Ctrl+C is STOP", "\x03", "\x03", C},
      {"Ctrl+U", "\x15", "\x15", C},
      {"Backspace", "\x7f", "\x08", 0},
      {"Escape alone", "\x1b", "\x1b", 0},
      {"Alt+k", "\x1bk", "k", G},
      {"capital letter", "Q", "Q", S},
      {"text", "a1 .", "a1 .", 0},
      // The Linux console and rxvt
      {"Linux F1", "\x1b[[A", "\x1c" "a", 0},
      {"Linux F5", "\x1b[[E", "\x1c" "e", 0},
      {"Linux F6", "\x1b[17~", "\x1c" "f", 0},
      {"Linux Shift+F3", "\x1b[25~", "\x1c" "m", 0},
      {"Linux Shift+F10", "\x1b[34~", "\x1c" "t", 0},
      {"rxvt F1", "\x1b[11~", "\x1c" "a", 0},
      {"rxvt Home", "\x1b[7~", "\x1c" "C", 0},
      {"rxvt End", "\x1b[8~", "\x1c" "H", 0},
      {"xterm Shift+F3 (not a cursor report)", "\x1b[1;2R", "\x1c" "m", S},
      // kitty keyboard protocol
      {"kitty a", "\x1b[97u", "a", 0},
      {"kitty Shift+a", "\x1b[97;2u", "A", S},
      {"kitty Shift+2 with its shifted key", "\x1b[50:34;2u", "\"", S},
      {"kitty Shift+2 by the US layout", "\x1b[50;2u", "@", S},
      {"kitty text field", "\x1b[97;2;65u", "A", S},
      {"kitty Shift+; on a JIS keyboard by its text", "\x1b[59:43;2;43u", "+", S},
      {"kitty Shift+: on a JIS keyboard by its shifted key", "\x1b[58:42;2u", "*", S},
      {"kitty Ctrl+c is STOP", "\x1b[99;5u", "\x03", C},
      {"kitty Ctrl+u", "\x1b[117;5u", "\x15", C},
      {"kitty Return", "\x1b[13u", "\x0d", 0},
      {"kitty Escape", "\x1b[27u", "\x1b", 0},
      {"kitty Backspace", "\x1b[127u", "\x08", 0},
      {"kitty Tab", "\x1b[9u", "\t", 0},
      {"kitty Pause is STOP", "\x1b[57362u", "\x03", 0},
      {"kitty keypad Enter", "\x1b[57414u", "\x0d", 0},
      {"kitty keypad 7", "\x1b[57406u", "7", 0},
      {"kitty press", "\x1b[98;1:1u", "b", 0},
      {"kitty repeat", "\x1b[98;1:2u", "b", 0},
      {"kitty release gives no key", "\x1b[98;1:3u", "", 0},
      {"kitty release of up", "\x1b[1;1:3A", "", 0},
      {"kitty F3 (CSI 13 ~)", "\x1b[13~", "\x1c" "c", 0},
      {"kitty Shift+F1", "\x1b[1;2P", "\x1c" "k", S},
      {"kitty Alt+Tab", "\x1b[9;3u", "\t", G},
      // Typed UTF-8 (an input method's output)
      {"kanji", "\xe6\xbc\xa2", "\x8a\xbf", 0},
      {"hiragana", "\xe3\x81\x82", "\x82\xa0", 0},
      {"half-width kana", "\xef\xbd\xb1", "\xb1", 0},
      {"full-width space", "\xe3\x80\x80", "\x81\x40", 0},
      {"kitty text of a kanji", "\x1b[0;1;28450u", "\x8a\xbf", 0},
      // Sequences that give no key
      {"SGR mouse report", "\x1b[<0;5;5M", "", 0},
      {"bracketed paste marks", "\x1b[200~x\x1b[201~", "x", 0},
      {"focus report", "\x1b[I", "", 0},
      {"device attributes reply", "\x1b[?62;22c", "", 0},
      {"overlong sequence", "\x1b[" + std::string(100, '1') + "A", "", 0},
  });
  EXPECT_EQ(dec.refusals(), 0);
  EXPECT_EQ(bz.beeps(), 0);
}

TEST_F(decoderfix, every_key_with_the_console_standard_codes) {
  runtable(*this, false, {
      {"F1", "\x1bOP", "\x1bS", 0},
      {"F2", "\x1bOQ", "\x1bT", 0},
      {"F5", "\x1b[15~", "\x1bW", 0},
      {"F6", "\x1b[17~", "\x1b" "E", 0},
      {"F10", "\x1b[21~", "\x1bZ", 0},
      {"Shift+F1", "\x1b[1;2P", "\x1bS", S},
      {"F12 is SHIFT+F2", "\x1b[24~", "\x1bT", 0},
      {"End: HELP gives FS alone", "\x1b[4~", "\x1c", 0},
      {"right as in the editors, not FS", "\x1b[C", "\x0c", 0},
      {"left as in the editors", "\x1b[D", "\x0e", 0},
      {"up as in the editors", "\x1b[A", "\x0b", 0},
      {"down as in the editors", "\x1b[B", "\x0a", 0},
      {"down in application cursor mode", "\x1bOB", "\x0a", 0},
      {"kitty down press", "\x1b[1;1:1B", "\x0a", 0},
      {"Home", "\x1b[1~", "\x1a", 0},
      {"Shift+Home", "\x1b[1;2H", "\x1a", S},
      {"Insert", "\x1b[2~", "\x12", 0},
      {"Delete", "\x1b[3~", "\x7f", 0},
      {"Page Down", "\x1b[6~", "\x16", 0},
      {"Page Up", "\x1b[5~", "\x17", 0},
      {"Return", "\r", "\r", 0},
      {"Escape", "\x1b", "\x1b", 0},
      {"Backspace", "\x7f", "\x08", 0},
  });
}

TEST_F(decoderfix, a_lone_escape_is_told_from_a_sequence_by_the_pause_after_it) {
  tty.push("\x1b");
  tty.in.push_back(gap);
  tty.push("[A");
  EXPECT_EQ(hex(drain()), hex("\x1b[A"));
  tty.push("\x1b[");
  tty.in.push_back(gap);
  tty.push("B");
  EXPECT_EQ(drain(), "[B") << "ESC [ and a pause is Alt+[";
  tty.push("\x1b[1;");
  tty.in.push_back(gap);
  tty.push("B");
  EXPECT_EQ(drain(), "B") << "a sequence cut short is dropped, not typed";
}

TEST_F(decoderfix, characters_shift_jis_cannot_hold_are_refused_with_a_bell) {
  struct row {
    const char* name;
    std::string in;
  } rows[] = {
      {"emoji", "\xf0\x9f\x98\x80"},
      {"hangul", "\xea\xb0\x80"},
      {"stray continuation byte", "\x80"},
      {"byte that never starts UTF-8", "\xff"},
      {"truncated sequence", "\xe6\xbc"},
      {"kitty code point", "\x1b[128512u"},
  };
  int n = 0;
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    tty.push(r.in);
    tty.in.push_back(gap);
    EXPECT_EQ(drain(), "");
    EXPECT_EQ(dec.refusals(), ++n);
    EXPECT_EQ(bz.beeps(), n);
  }
  tty.push("\xe6\xbc" "A");
  EXPECT_EQ(drain(), "A") << "the byte after a broken character is still a key";
}

TEST_F(decoderfix, kana_lock_gives_the_jis_kana_layout) {
  dec.keytable(true);
  struct row {
    const char* name;
    std::string in;
    std::string out;
  } rows[] = {
      {"toggle on (Ctrl+Alt+K)", "\x1b\x0b", ""},
      {"a is chi", "a", "\xc1"},
      {"1 is nu", "1", "\xc7"},
      {"q is ta", "q", "\xc0"},
      {"capital Q is ta too", "Q", "\xc0"},
      {"# is small a", "#", "\xa7"},
      {"Z is small tsu", "Z", "\xaf"},
      {"{ is the opening corner bracket", "{", "\xa2"},
      {"_ is ro", "_", "\xdb"},
      {"@ is the voiced mark", "@", "\xde"},
      {"space stays", " ", " "},
      {"kitty Shift+0 is wo", "\x1b[48;2u", "\xa6"},
      {"kitty 3 is a", "\x1b[51u", "\xb1"},
      {"keys stay keys", "\x1b[C\r", "\x0c\r"},
      {"toggle off (kitty Ctrl+Alt+K)", "\x1b[107;7u", ""},
      {"a again", "a", "a"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    tty.push(r.in);
    tty.in.push_back(gap);
    EXPECT_EQ(hex(drain()), hex(r.out));
  }
}

TEST_F(decoderfix, kana_lock_shows_in_the_shift_state) {
  EXPECT_EQ(dec.shiftstate(), 0u);
  tty.push("\x1b\x0b");
  drain();
  EXPECT_EQ(dec.shiftstate(), shiftbit::kana);
  EXPECT_TRUE(dec.kana());
}

TEST_F(decoderfix, kitty_press_and_release_keep_the_modifiers_known_between_keys) {
  struct step {
    const char* name;
    std::string in;
    unsigned shift;
  } steps[] = {
      {"Shift down", "\x1b[57441;2u", S},
      {"Ctrl down too", "\x1b[57442;6u", S | C},
      {"Shift up", "\x1b[57441;5:3u", C},
      {"right Alt down", "\x1b[57449;7u", C | G},
      {"all up", "\x1b[57442;3:3u\x1b[57449;1:3u", 0},
      {"caps lock reported", "\x1b[97;65u", shiftbit::caps},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.name);
    tty.push(s.in);
    tty.in.push_back(gap);
    drain();
    EXPECT_EQ(dec.shiftstate(), s.shift);
  }
}

TEST_F(decoderfix, kitty_caps_lock_turns_the_case_of_letters_reported_without_text) {
  struct row {
    const char* name;
    std::string in;
    std::string out;
  } rows[] = {
      {"Caps Lock a", "\x1b[97;65u", "A"},
      {"Caps Lock Shift+a", "\x1b[97:65;66u", "a"},
      {"Caps Lock 1 stays a digit", "\x1b[49;65u", "1"},
      {"Caps Lock a with its text", "\x1b[97;65;65u", "A"},
      {"Caps Lock off again", "\x1b[97u", "a"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    tty.push(r.in);
    tty.in.push_back(gap);
    EXPECT_EQ(hex(drain()), hex(r.out));
  }
}

TEST_F(decoderfix, helpdown_follows_end_press_and_release_with_kitty) {
  dec.keytable(true);
  tty.push("\x1b[1;1:1F");
  bool help = false;
  EXPECT_EQ(drain(nullptr, &help), "\x1c" "H");
  EXPECT_TRUE(help);
  EXPECT_TRUE(dec.helpdown()) << "held down after the key was read";
  tty.push("\x1b[1;1:3F");
  drain();
  EXPECT_FALSE(dec.helpdown());
}

TEST_F(decoderfix, without_release_reports_help_is_down_only_while_its_key_is_processed) {
  tty.push("\x1b[4~");
  EXPECT_EQ(dec.poll(0), 28);
  EXPECT_TRUE(dec.helpdown());
  EXPECT_EQ(dec.poll(0), -1);
  EXPECT_FALSE(dec.helpdown());
  tty.push("\x1c");
  EXPECT_EQ(dec.poll(0), 28) << "CTRL+\\ gives FS as well";
  EXPECT_FALSE(dec.helpdown());
}

TEST_F(decoderfix, the_shift_of_an_fs_key_lasts_through_its_second_byte) {
  dec.keytable(true);
  tty.push("\x1b[2;2~");
  EXPECT_EQ(dec.poll(0), 28);
  EXPECT_EQ(dec.poll(0), 'I');
  EXPECT_EQ(dec.shiftstate(), S) << "SHIFT+INS is tested after the letter";
  EXPECT_EQ(dec.poll(0), -1);
  EXPECT_EQ(dec.shiftstate(), 0u);
}

TEST_F(decoderfix, a_cursor_report_is_taken_only_when_one_is_expected) {
  dec.expect_cursor_report();
  tty.push("\x1b[5;12R" "x");
  EXPECT_EQ(drain(), "x");
  auto r = dec.cursor_report();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->first, 5);
  EXPECT_EQ(r->second, 12);
  EXPECT_FALSE(dec.cursor_report().has_value());
  tty.push("\x1b[?31u");
  drain();
  EXPECT_EQ(dec.kitty_flags(), 31);
}

TEST_F(decoderfix, mouse_reports_give_buttons_and_the_cell_centre_in_dots) {
  termmouse mse{dec, tty};
  struct step {
    const char* name;
    std::string in;
    bool left, right;
    int x, y;
    unsigned mods;
  } steps[] = {
      {"left press at column 11, row 3", "\x1b[<0;11;3M", true, false, 84, 40, 0},
      {"drag", "\x1b[<32;12;3M", true, false, 92, 40, 0},
      {"left release", "\x1b[<0;12;3m", false, false, 92, 40, 0},
      {"right press top left", "\x1b[<2;1;1M", false, true, 4, 8, 0},
      {"right release", "\x1b[<2;1;1m", false, false, 4, 8, 0},
      {"SHIFT+left press on the key line", "\x1b[<4;17;25M", true, false, 132, 392, shiftbit::shift},
      {"its release, still with SHIFT", "\x1b[<4;17;25m", false, false, 132, 392, shiftbit::shift},
      {"CTRL+right press", "\x1b[<18;2;2M", false, true, 12, 24, shiftbit::ctrl},
      {"SHIFT+CTRL+ALT+left press", "\x1b[<28;2;2M", true, true, 12, 24, shiftbit::shift | shiftbit::ctrl},
      {"left release without modifiers", "\x1b[<0;2;2m", false, true, 12, 24, 0},
      {"right release", "\x1b[<2;2;2m", false, false, 12, 24, 0},
      {"wheel moves nothing but the pointer", "\x1b[<64;80;25M", false, false, 636, 392, 0},
      {"beyond the 80 x 25 screen", "\x1b[<35;120;40M", false, false, 639, 399, 0},
      {"X10 press", "\x1b[M" "\x20\x2b\x23", true, false, 84, 40, 0},
      {"X10 SHIFT+release", "\x1b[M" "\x27\x2b\x23", false, false, 84, 40, shiftbit::shift},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.name);
    tty.push(s.in);
    mousestate st = mse.state();
    EXPECT_EQ(st.left, s.left);
    EXPECT_EQ(st.right, s.right);
    EXPECT_EQ(st.x, s.x);
    EXPECT_EQ(st.y, s.y);
    EXPECT_EQ(st.mods, s.mods);
  }
  tty.push("\x1b[<0;2;2Mz");
  EXPECT_EQ(dec.poll(0), 'z') << "keys after a report are kept";
  mse.enable(true);
  mse.enable(false);
  EXPECT_EQ(tty.out, "\x1b[?1002h\x1b[?1006h\x1b[?1002l\x1b[?1006l");
}

}  // namespace
}  // namespace kob
