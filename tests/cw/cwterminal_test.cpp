// The CW terminal, the serial receive poll and the CW log, on scripted keys, a scripted line and a pty.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <string>

#include "cw/cwfixture.h"
#include "cw/tnc.h"
#include "support/waitfor.h"
#include "term/keyin.h"

namespace kob {
namespace {

using testing::cwbench;
using testing::cwqso;
using testing::show;
using testing::waitfor;

// Keys for the terminal, then SHIFT+RETURN once they are read.
void terminal_keys(cwbench& b, std::string keys) {
  b.tm.keys.push(keys);
  b.tm.keys.on_empty = [&b] {
    b.tm.keys.set_shift(shiftbit::shift);
    b.tm.keys.push("\r");
    b.tm.keys.on_empty = nullptr;
  };
}

TEST(CwTerminal, KeysGoToTheSerialPortAsTheyCome) {
  cwbench b(7);
  ASSERT_EQ(cw_start(b.l), 0);
  int helped = -1;
  b.t.win.showhelp = [&](int page) { helped = page; };
  b.tm.keys.push("CQ\x08");
  b.tm.keys.push_byte(0x1c);  // FS without the HELP key: an ordinary byte
  b.tm.keys.set_help(false);
  terminal_keys(b, "\x03");
  cw_terminal(b.l);
  ASSERT_TRUE(waitfor([&] { return b.serial->sent().size() == 5; }));
  EXPECT_EQ(b.serial->sent(), "CQ\x08\x1c\x03");
  EXPECT_EQ(helped, -1);
  // BS erases nothing on the screen: it is shown as the console's glyph.
  EXPECT_EQ(show(b.window_row(0).substr(0, 2)), "CQ");
  EXPECT_NE(b.window_row(0).size(), 2u);
  EXPECT_EQ(b.keysets, 2);
  EXPECT_EQ(b.lastset, 0);
}

TEST(CwTerminal, BackspaceTakesBackAQueuedCharacterOnTheKeyer) {
  cwbench b(11);
  ASSERT_EQ(cw_start(b.l), 0);
  terminal_keys(b, "CQ\x08");
  cw_terminal(b.l);
  b.tm.clk.advance_ms(5000);
  EXPECT_EQ(b.downs().size(), 4u);  // C alone: _._.
}

TEST(CwTerminal, WaysOutHelpAndControlEscape) {
  struct row {
    const char* name;
    std::string keys;
    unsigned shift;
    bool help;
    std::string sent;
    int helped;
  } rows[] = {
      {"ESC leaves", "AB\x1b" "CD", 0, false, "AB", -1},
      {"CTRL+ESC sends ESC", "A\x1b", shiftbit::ctrl, false, "A\x1b", -1},
      {"RETURN alone is sent", "A\r", 0, false, "A\r", -1},
      {"HELP shows page 16", "A\x1c", 0, true, "A", 16},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cwbench b(7);
    ASSERT_EQ(cw_start(b.l), 0);
    int helped = -1;
    b.t.win.showhelp = [&](int page) { helped = page; };
    b.tm.keys.set_shift(r.shift);
    b.tm.keys.set_help(r.help);
    terminal_keys(b, r.keys);
    cw_terminal(b.l);
    ASSERT_TRUE(waitfor([&] { return b.serial->sent().size() >= r.sent.size(); }));
    EXPECT_EQ(b.serial->sent(), r.sent);
    EXPECT_EQ(helped, r.helped);
  }
}

TEST(CwTerminal, TheAreaIsMarkedWhileItRuns) {
  cwbench b(11);
  ASSERT_EQ(cw_start(b.l), 0);
  int during = -1;
  b.tm.keys.push("A");
  b.tm.keys.on_empty = [&] {
    during = b.tm.m.gr.point(5, (b.cfg.rsp - 1) * 16 + 1);
    b.tm.keys.push("\x1b");
    b.tm.keys.on_empty = nullptr;
  };
  cw_terminal(b.l);
  EXPECT_EQ(during, 10);
  EXPECT_EQ(b.tm.m.gr.point(5, (b.cfg.rsp - 1) * 16 + 1), 9);
  EXPECT_EQ(b.tm.m.gr.point(634, (b.cfg.rsp + b.cfg.rsh - 1) * 16 - 2), 9);
  EXPECT_EQ(b.tm.m.gr.point(635, (b.cfg.rsp - 1) * 16 + 1), 0);
  EXPECT_EQ(b.lastset, 0);
}

TEST(CwTerminal, NothingWithoutCw) {
  cwbench b(-1);
  b.tm.keys.push("A");
  cw_terminal(b.l);
  EXPECT_EQ(b.tm.keys.pending(), 1u);
  EXPECT_EQ(b.keysets, 0);
}

TEST(CwReceive, HiddenKeepsTwoThousandFortyEightForTheWindow) {
  cwbench b(7);
  b.cfg.rsf = b.dir.path + "CW.LOG";
  cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
  ASSERT_EQ(cw_start(b.l), 0);
  b.display = cwterm::hidden;
  std::string burst(3000, 'A');
  b.serial->feed(burst);
  ASSERT_TRUE(waitfor([&] { return sio_count(b.cw.sio) == 3000; }));
  cw_receive(b.l);
  EXPECT_EQ(sio_count(b.cw.sio), 2048);
  EXPECT_EQ(b.dir.read("CW.LOG").size(), 952u);
  EXPECT_EQ(b.window_row(0), "");
  b.display = cwterm::visible;
  cw_receive(b.l);
  EXPECT_EQ(sio_count(b.cw.sio), 0);
  EXPECT_EQ(b.dir.read("CW.LOG").size(), 3000u);
  EXPECT_EQ(b.window_row(0), std::string(78, 'A'));
}

TEST(CwReceive, ALineThatGoesAwayStopsCwAndKeepsTheRest) {
  cwbench b(7);
  b.cfg.rsf = b.dir.path + "CW.LOG";
  cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
  ASSERT_EQ(cw_start(b.l), 0);
  b.serial->feed("RR");
  ASSERT_TRUE(waitfor([&] { return sio_count(b.cw.sio) == 2; }));
  b.serial->fail();
  ASSERT_TRUE(waitfor([&] { return sio_failed(b.cw.sio); }));
  cw_receive(b.l);
  EXPECT_TRUE(b.cw.off);
  EXPECT_EQ(b.window_row(1), show("RS-232C 回線が切れました。CWは使えません。"));
  logrec line = cwqso("JA1ABC");
  b.memory(2, "TU");
  cw_fkey(b.l, line, 'b');
  cw_receive(b.l);
  EXPECT_EQ(b.window_row(2), "TU");
  EXPECT_EQ(b.dir.read("CW.LOG"), "TU");
  cw_stop(b.l);  // closes what is left of the port
  EXPECT_FALSE(b.cw.serialopen);
}

// The key waits sleep until the next second; a byte from the line wakes them through the port's
// arrival descriptor, which the receive poll empties again.
TEST(CwReceive, BytesFromTheLineWakeTheKeyWait) {
  cwbench b(7);
  ASSERT_EQ(cw_start(b.l), 0);
  const std::vector<int>& fds = b.tm.m.wake.fds();
  ASSERT_EQ(fds.size(), 1u);
  int fd = fds[0];
  auto readable = [fd] {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  };
  EXPECT_FALSE(readable());
  b.serial->feed("QRZ?");
  ASSERT_TRUE(waitfor(readable));
  cw_receive(b.l);
  EXPECT_FALSE(readable());
  EXPECT_EQ(b.window_row(0), "QRZ?");
  cw_stop(b.l);
  EXPECT_TRUE(b.tm.m.wake.fds().empty());
}

TEST(CwLink, RoundTripOverAPseudoTerminal) {
  testing::tnc far;
  ASSERT_GE(far.master, 0);
  cwbench b(9);
  std::string slave = far.slave;
  b.cw.dev.serial = [slave] { return serial_open(slave); };
  b.cfg.rsf = b.dir.path + "CW.LOG";
  b.cfg.rsr = 0xC1;  // yellow
  b.cfg.rss = "&H1B";
  b.cfg.rmem[9] = "DE_JA1ZZZ";  // R0V=
  b.memory(3, "TU|!C_5NN!p_!V/");
  cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
  ASSERT_EQ(cw_start(b.l), 0);
  logrec line = cwqso("JA1ABC");
  line.set(f_portable, "10");
  cw_fkey(b.l, line, 'c');
  EXPECT_EQ(far.receive(25), "\x1b" "JA1ABC 5NN/AT DE JA1ZZZ\r");

  far.send("R TU\r\nJA1ABC");
  ASSERT_TRUE(waitfor([&] { return sio_count(b.cw.sio) == 12; }));
  cw_receive(b.l);
  EXPECT_EQ(b.window_row(1), "R TU");
  EXPECT_EQ(b.window_row(2).substr(0, 6), "JA1ABC");
  EXPECT_EQ(b.tm.attr(1, b.cfg.rsp), 0xC1);
  EXPECT_EQ(b.tm.attr(1, b.cfg.rsp - 1) & 0xE0, b.cfg.rst & 0xE0);
  cwlog_stamp(b.cw.log, b.cfg, calendar{2026, 12, 20, 9, 5, 0, 0});
  b.cfg.rsg = 0;
  cwlog_stamp(b.cw.log, b.cfg, calendar{2026, 12, 20, 9, 6, 0, 0});
  cw_stop(b.l);
  EXPECT_EQ(b.dir.read("CW.LOG"),
            "\x1b" "JA1ABC 5NN/AT DE JA1ZZZ\r\nR TU\r\nJA1ABC\r\n[26/12/20 09:05]\r\n");
}

TEST(CwLog, OpensOnlyAPlainFileAndSaysSo) {
  struct row {
    const char* name;
    int rsx;
    std::string rsf;
    bool fifo;
    std::string said;
    bool open;
  } rows[] = {
      {"a log", 11, "CW.LOG", false, "RSF=\x1b[36mCW.LOG\x1b[m をｵｰﾌﾟﾝします。\n", true},
      {"# means none", 11, "#CW.LOG", false, "", false},
      {"no CW, no log", -1, "CW.LOG", false, "", false},
      {"a directory", 11, "sub", false, "ｵｰﾌﾟﾝ失敗", false},
      {"a pipe would hold the program", 11, "PIPE", true, "ｵｰﾌﾟﾝ失敗", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cwbench b(r.rsx);
    b.tm.env.vars["KOB_DRIVE_D"] = b.dir.path;
    b.dir.write("sub/x", "");
    if (r.fifo) {
      ASSERT_EQ(mkfifo((b.dir.path + r.rsf).c_str(), 0600), 0);
    }
    b.cfg.rsf = "D:" + r.rsf;
    if (r.rsf[0] == '#') b.cfg.rsf = r.rsf;
    std::string said = r.said;
    if (r.open) said = "RSF=\x1b[36mD:CW.LOG\x1b[m をｵｰﾌﾟﾝします。\n";
    b.tm.m.con.write("\x1b*");
    cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
    EXPECT_EQ(static_cast<bool>(b.cw.log.file), r.open);
    std::string screen = b.tm.rows(0, 2);
    if (r.said.empty()) {
      EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find(show(r.open ? "をｵｰﾌﾟﾝします" : r.said)), std::string::npos) << screen;
    }
    if (!r.open && !r.said.empty()) {
      EXPECT_NE(screen.find(show("RS232C用ﾛｸﾞは、作成出来ません。")), std::string::npos) << screen;
    }
  }
}

TEST(CwLog, LineEndsAndStamps) {
  cwbench b(11);
  b.cfg.rsf = b.dir.path + "CW.LOG";
  b.dir.write("CW.LOG", "OLD\r\n");
  cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
  for (char c : std::string("A\rB\r\nC\nD\n\rE")) cwlog_putc(b.cw.log, static_cast<uint8_t>(c));
  cwlog_stamp(b.cw.log, b.cfg, calendar{2004, 12, 31, 9, 5, 59, 0});
  EXPECT_EQ(b.dir.read("CW.LOG"), "OLD\r\nA\r\nB\r\nC\r\nD\r\n\r\nE\r\n[04/12/31 09:05]\r\n");
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// RSF= from a configuration passed around: a file with text in it outside the station's own
// directories is not appended to (the sent memories would land in it); a new one, or one inside,
// is.
TEST(CwLog, AFileWithTextOutsideTheStationIsNotAppendedTo) {
  struct row {
    const char* name;
    bool inside;
    const char* before;
    bool opened;
  } rows[] = {
      {"text outside", false, "PATH=$HOME/bin\n", false},
      {"empty outside", false, "", true},
      {"text inside", true, "[26/12/20 00:01]\r\n", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cwbench b(7);
    testing::tempdir away;
    std::string dir = r.inside ? b.dir.path : away.path;
    std::ofstream(dir + "CW.LOG") << r.before;
    b.cfg.rsf = dir + "CW.LOG";
    EXPECT_EQ(cwlog_open(b.cw.log, b.cfg, b.tm.m, {b.dir.path}), r.opened);
    EXPECT_EQ(static_cast<bool>(b.cw.log.file), r.opened);
  }
}

}  // namespace
}  // namespace kob
