// The WinKeyer back end against a far end that answers as the keyer does, on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cw/cwfixture.h"
#include "cw/cwkeyer.h"
#include "cw/sio.h"
#include "cw/winkeyer.h"
#include "cw/wkfarend.h"
#include "support/keyedchild.h"
#include "support/waitfor.h"
#include "term/keyin.h"

namespace kob {
namespace {

using testing::waitfor;
using testing::wkfarend;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// The keyer opened and handed to the serial driver, as cw_start does.
struct wkline {
  wkfarend far;
  sioport p;
  keyerreport* report = nullptr;
  bool open(int weight = wk::weight_even) {
    std::unique_ptr<winkeyer> k = winkeyer::open(winkeyerspec{far.slave, weight});
    if (!k) return false;
    report = &k->report();
    return sio_open(p, sioparam{7}, std::move(k)) == 0;
  }
  void put(const std::string& s) {
    for (char c : s)
      ASSERT_TRUE(waitfor([&] { return sio_putc(p, static_cast<uint8_t>(c)) == 0; }));
  }
};

TEST(WinKeyer, OpensHostModeAndSetsModeKnobWeightAndSpeed) {
  wkfarend far;
  std::unique_ptr<winkeyer> k = winkeyer::open(winkeyerspec{far.slave, 55});
  ASSERT_TRUE(k);
  EXPECT_EQ(k->version(), wkfarend::version_byte);
  ASSERT_TRUE(waitfor([&] { return far.has_command(bytes({0x15})); }));
  EXPECT_TRUE(far.has_command(bytes({0x00, 0x02})));
  EXPECT_TRUE(far.has_command(bytes({0x0E, 0x44}))) << "serial and paddle echo";
  EXPECT_TRUE(far.has_command(bytes({0x05, 10, 30, 0})));
  EXPECT_TRUE(far.has_command(bytes({0x03, 55})));
  EXPECT_TRUE(far.has_command(bytes({0x02, keyer_start_wpm})));
  k.reset();
  EXPECT_TRUE(waitfor([&] { return far.has_command(bytes({0x00, 0x03})); })) << "back to stand-alone";
  EXPECT_TRUE(far.has_command(bytes({0x0A})));
}

TEST(WinKeyer, AKeyerThatDoesNotAnswerIsNotOpened) {
  wkfarend far;
  far.answers = false;
  EXPECT_EQ(winkeyer::open(winkeyerspec{far.slave}, 300), nullptr);
  EXPECT_EQ(winkeyer::open(winkeyerspec{"/nonexistent/ttyUSB9"}, 300), nullptr);
}

TEST(WinKeyer, ALongTextIsPacedSoTheBufferNeverFills) {
  wkline w;
  w.far.char_ms = 1;
  ASSERT_TRUE(w.open());
  std::string text;
  for (int i = 0; i < 40; ++i) text += "CQ TEST " + std::to_string(i) + " ";
  w.put(text);
  ASSERT_TRUE(waitfor([&] { return w.far.sent() == text; }, 20000)) << w.far.sent();
  std::lock_guard g(w.far.mu);
  EXPECT_FALSE(w.far.overflowed);
  EXPECT_LE(w.far.most, static_cast<size_t>(winkeyer_owed_max));
  EXPECT_EQ(sio_count(w.p), 0) << "the echoes of the buffer are not received text";
}

TEST(WinKeyer, EchoesThatNeverComeBackDoNotHoldTheTextForEver) {
  wkline w;
  w.far.char_ms = 1;
  w.far.no_echo = ' ';
  ASSERT_TRUE(w.open());
  std::string text;
  for (int i = 0; i < 80; ++i) text += "5NN ";  // more lost echoes than the buffer may hold
  w.put(text);
  EXPECT_TRUE(waitfor([&] { return w.far.sent() == text; }, 20000)) << w.far.sent();
}

TEST(WinKeyer, LinkControlsAsKeyerCommands) {
  struct row {
    const char* name;
    std::string link;
    std::string command;
  };
  const row rows[] = {
      {"faster", "\x15", bytes({0x02, keyer_start_wpm + 1})},
      {"slower", "\x04", bytes({0x02, keyer_start_wpm - 1})},
      {"backspace", "\x08", bytes({0x08})},
      {"stop", "\x03", bytes({0x0A})},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    wkline w;
    ASSERT_TRUE(w.open());
    w.put(r.link);
    EXPECT_TRUE(waitfor([&] { return w.far.has_command(r.command); }));
  }
}

TEST(WinKeyer, TheKnobSetsTheSpeedThatLaterStepsStartFrom) {
  wkline w;
  ASSERT_TRUE(w.open());
  w.far.knob(15);
  ASSERT_TRUE(waitfor([&] { return w.report->wpm.load() == 25; }));
  EXPECT_TRUE(waitfor([&] { return w.far.has_command(bytes({0x02, 25})); }));
  w.put("\x15");
  EXPECT_TRUE(waitfor([&] { return w.far.has_command(bytes({0x02, 26})); }));
}

TEST(WinKeyer, ThePaddlesBreakInIsReportedAndItsTextReceived) {
  wkline w;
  w.far.char_ms = 20;
  ASSERT_TRUE(w.open());
  w.put("CQ CQ CQ TEST DE JA1ZZZ");
  ASSERT_TRUE(waitfor([&] { return !w.far.sent().empty(); }));
  w.far.paddle("QRL?");
  ASSERT_TRUE(waitfor([&] { return w.report->breakins.load() == 1; }));
  ASSERT_TRUE(waitfor([&] { return sio_count(w.p) == 4; }));
  std::string got;
  for (int c; (c = sio_getc(w.p)) >= 0;) got += static_cast<char>(c);
  EXPECT_EQ(got, "QRL?");
  // Sending goes on after the paddle let go.
  w.put("TU");
  EXPECT_TRUE(waitfor([&] { return w.far.sent().ends_with("TU"); })) << w.far.sent();
}

TEST(WinKeyer, ThePaddleAndEscStopTheAutoRepeat) {
  for (bool paddle : {true, false}) {
    SCOPED_TRACE(paddle ? "paddle" : "ESC");
    wkfarend far;
    testing::cwbench b(7);
    b.cfg.rsa = 30;
    b.memory(1, "CQ|CQ_TEST");
    b.cw.dev.serial = [&far] { return std::unique_ptr<serialdev>(winkeyer::open(winkeyerspec{far.slave})); };
    ASSERT_EQ(cw_start(b.l), 0);
    ASSERT_TRUE(b.cw.serialopen);
    logrec line = testing::cwqso("JA1ABC");
    cw_keylabels(b.l);
    EXPECT_EQ(cw_fkey(b.l, line, 'a'), 1);
    ASSERT_TRUE(cw_repeating(b.l));
    if (paddle) {
      far.paddle("R");
      ASSERT_TRUE(waitfor([&] {
        cw_receive(b.l);
        return !cw_repeating(b.l);
      }));
    } else {
      EXPECT_EQ(cw_fkey(b.l, line, key::esc), 0) << "ESC goes on to the entry loop";
      EXPECT_FALSE(cw_repeating(b.l));
      EXPECT_TRUE(waitfor([&] { return far.has_command(bytes({0x0A})); }));
    }
    cw_stop(b.l);
  }
}

// KOB_PTT=keyer: the keyer's own PTT output, keyed around its CW with the lead and tail (in its
// units of 10 ms) and switched for the voice memories.
TEST(WinKeyer, ItsOwnPttKeysWithTheLeadAndTail) {
  const struct {
    int lead_ms, tail_ms, lead, tail;
  } rows[] = {{50, 150, 5, 15}, {75, 2000, 8, 200}, {0, 0, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.lead_ms) + "," + std::to_string(r.tail_ms));
    wkfarend far;
    std::unique_ptr<winkeyer> k = winkeyer::open(winkeyerspec{far.slave});
    ASSERT_TRUE(k);
    std::unique_ptr<keyline> ptt = k->own_ptt(r.lead_ms, r.tail_ms);
    ASSERT_TRUE(ptt);
    EXPECT_TRUE(waitfor([&] { return far.has_command(bytes({0x04, r.lead, r.tail})); }));
    EXPECT_TRUE(far.has_command(bytes({0x09, 0x07}))) << "PTT, side tone and key output 1";
  }
}

// The voice memories' PTT through the keyer; the keyer's end lets it go, and the line, which may
// outlive the keyer, switches nothing after.
TEST(WinKeyer, ItsOwnPttIsSwitchedAndLetGoAtTheKeyersEnd) {
  wkfarend far;
  std::unique_ptr<winkeyer> k = winkeyer::open(winkeyerspec{far.slave});
  ASSERT_TRUE(k);
  std::unique_ptr<keyline> ptt = k->own_ptt(50, 150);
  ASSERT_TRUE(ptt);
  ptt->on();
  ASSERT_TRUE(waitfor([&] { return far.keyed(); }));
  ptt->off();
  ASSERT_TRUE(waitfor([&] { return !far.keyed(); }));
  ptt->on();
  ASSERT_TRUE(waitfor([&] { return far.keyed(); }));
  k.reset();
  EXPECT_TRUE(waitfor([&] { return far.has_command(bytes({0x00, 0x03})); }));
  EXPECT_FALSE(far.keyed()) << "let go before the keyer went back to stand-alone";
  ptt->off();
  ptt->on();
  ptt.reset();
}

TEST(WinKeyer, AFatalSignalLetsItsOwnPttGo) {
  using testing::childend;
  for (childend how : {childend::term, childend::segv}) {
    SCOPED_TRACE(how == childend::term ? "an end" : "a crash");
    wkfarend far(false);
    testing::keyedchild c([&] { return testing::keyed_winkeyer(far.slave); }, how);
    far.start();
    ASSERT_TRUE(c.keyed(10000));
    ASSERT_TRUE(waitfor([&] { return far.keyed(); }));
    c.end();
    int st = c.reaped(5000);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_TRUE(waitfor([&] { return !far.keyed(); })) << "the program ended with the keyer's PTT on";
    EXPECT_FALSE(far.has_command(bytes({0x00, 0x03}))) << "no orderly end ran";
  }
}

TEST(CwKeyerSetting, WinKeyer) {
  struct row {
    const char* setting;
    bool ok;
    const char* path;
    int weight;
  };
  const row rows[] = {
      {"winkeyer:/dev/ttyUSB0", true, "/dev/ttyUSB0", 50},
      {"winkeyer:/dev/ttyUSB0:60", true, "/dev/ttyUSB0", 60},
      {"winkeyer:/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0", true,
       "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0", 50},
      {"winkeyer:/dev/ttyUSB0:9", false, "", 0},
      {"winkeyer:/dev/ttyUSB0:91", false, "", 0},
      {"winkeyer:/dev/ttyUSB0:100", false, "", 0},
      {"winkeyer:", false, "", 0},
      {"winkeyer::50", false, "", 0},
      {"winkeyer", false, "", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.setting);
    std::optional<cwkeyerspec> s = cwkeyer_parse(r.setting);
    ASSERT_EQ(s.has_value(), r.ok);
    if (!s) continue;
    EXPECT_EQ(s->how, cwkeyerspec::kind::winkeyer);
    EXPECT_EQ(s->host, r.path);
    EXPECT_EQ(s->weight, r.weight);
  }
}

}  // namespace
}  // namespace kob
