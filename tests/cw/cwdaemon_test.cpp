// The cwdaemon back end against the real service on the loopback, and the KOB_CWKEYER setting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "cw/cwdaemon.h"
#include "cw/cwfixture.h"
#include "cw/cwkeyer.h"
#include "cw/sio.h"
#include "support/keyedchild.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::waitfor;

// Starts a private cwdaemon for each test that needs one, drives it through the keyer code and
// reads back from its trace what it was asked to do. The port comes from binding to port 0, which
// lets the kernel choose, and is released again so the service can bind it. Requests are handled
// in another process, so the checks poll the trace with waitfor before they compare. Tests that
// need the program skip where it is not installed; the rest check the failed opening, the
// character table and the setting's parser.
int free_udp_port() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// cwdaemon in the foreground with no sound and no keying device, its trace in a file.
struct cwdaemon {
  std::string port = std::to_string(free_udp_port());
  // Built from port, so it must stay declared after it. The process id and the port together keep
  // the traces of parallel runs and of several services apart.
  std::string log = "/tmp/kob_cwdaemon_" + std::to_string(getpid()) + "_" + port;
  pid_t pid = -1;
  cwdaemon() {
    pid = fork();
    if (pid == 0) {
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      // The option -n keeps the service from detaching, so pid remains its own process and stop()
      // can kill and reap it.
      execlp("cwdaemon", "cwdaemon", "-n", "-x", "n", "-d", "null", "-p", port.c_str(), "-y", "i",
             nullptr);
      // Reached only when exec fails. _exit ends the child at once, without running the test
      // program's exit handlers or going on with its tests.
      _exit(127);
    }
  }
  ~cwdaemon() {
    stop();
    unlink(log.c_str());
  }
  void stop() {
    // Makes a second call harmless, as when the destructor follows an explicit stop(). The guard
    // also matters because kill with -1 would signal every process the user may reach.
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  // Reads the whole file afresh on each call, so a poll sees what was added since. Before the
  // child has created the file the result is empty.
  std::string trace() const {
    std::string text;
    if (FILE* f = fopen(log.c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
      fclose(f);
    }
    return text;
  }
  // The texts of every text request, joined: the link may send a memory in several datagrams.
  std::string texts() const {
    std::string all, t = trace();
    const std::string mark = "request: \"";
    for (size_t at = 0; (at = t.find(mark, at)) != std::string::npos;) {
      // Escaped requests show as "escaped request: "<ESC>...""; only plain ones are text.
      bool escaped = at >= 8 && t.compare(at - 8, 8, "escaped ") == 0;
      at += mark.size();
      // The closing quote counts only together with the line's end, because the text itself may
      // contain quotes. A line still being written has no such end and is left for a later call.
      size_t end = t.find("\"\n", at);
      if (end == std::string::npos) break;
      if (!escaped) all += t.substr(at, end - at);
      at = end;
    }
    return all;
  }
  bool has(const std::string& s) const { return trace().find(s) != std::string::npos; }
  int count(const std::string& s) const {
    std::string t = trace();
    int n = 0;
    for (size_t at = 0; (at = t.find(s, at)) != std::string::npos; at += s.size()) ++n;
    return n;
  }
  // The service's PTT switched on by request and not yet off.
  bool keyed() const { return count("requested PTT state: \"1\"") > count("requested PTT state: \"0\""); }
  // The service listens once a request is taken without a refusal.
  std::unique_ptr<serialdev> connect() const {
    std::unique_ptr<serialdev> line;
    // A refused open returns null, so this retries for up to five seconds while the service
    // starts. On a timeout the caller gets null and has to check it.
    waitfor([&] { return (line = cwdaemonline::open("127.0.0.1", port)) != nullptr; }, 5000);
    return line;
  }
};

// The shell's own lookup answers by its exit status, without starting the service.
bool have_cwdaemon() { return std::system("command -v cwdaemon >/dev/null 2>&1") == 0; }

TEST(CwDaemon, MemoriesSpeedStepsAndStopReachTheService) {
  if (!have_cwdaemon()) GTEST_SKIP() << "cwdaemon is not installed";
  cwdaemon d;
  sioport p;
  std::unique_ptr<serialdev> line = d.connect();
  ASSERT_TRUE(line);
  ASSERT_EQ(sio_open(p, sioparam{7}, std::move(line)), 0);
  ASSERT_TRUE(waitfor([&] { return d.has("requested morse speed [wpm]: \"17\""); })) << d.trace();
  // The literal is split before 5nn because a hex escape takes every hex digit after it, and
  // "\x155" would be one escape. Each \x15 raises the speed by one, from 17 to 19, \x04 lowers it
  // to 18 and \x03 aborts.
  for (char c : std::string("cq test de ja1zzz+\r\x15\x15" "5nn 13m\x04\x03"))
    ASSERT_EQ(sio_putc(p, static_cast<uint8_t>(c)), 0);
  // The abort comes from the last byte, so once it is in the trace the earlier requests are too,
  // and the checks below need no waiting.
  EXPECT_TRUE(waitfor([&] { return d.has("requested aborting of message"); })) << d.trace();
  EXPECT_EQ(d.texts(), "CQ TEST DE JA1ZZZ*5NN 13M") << d.trace();
  EXPECT_TRUE(d.has("requested morse speed [wpm]: \"19\"")) << d.trace();
  EXPECT_TRUE(d.has("requested morse speed [wpm]: \"18\"")) << d.trace();
  EXPECT_FALSE(sio_failed(p));
}

TEST(CwDaemon, AServiceThatIsNotThereIsRefusedAtOnce) {
  if (!have_cwdaemon()) GTEST_SKIP() << "cwdaemon is not installed";
  std::string port = std::to_string(free_udp_port());
  // Nothing listens on the port just released, and the loopback reports that. An empty host or
  // port is refused as well and not replaced by a default.
  EXPECT_EQ(cwdaemonline::open("127.0.0.1", port), nullptr);
  EXPECT_EQ(cwdaemonline::open("", port), nullptr);
  EXPECT_EQ(cwdaemonline::open("127.0.0.1", ""), nullptr);
}

TEST(CwDaemon, AServiceThatGoesAwayStopsCwWithItsNotice) {
  if (!have_cwdaemon()) GTEST_SKIP() << "cwdaemon is not installed";
  cwdaemon d;
  testing::cwbench b(7);
  b.cw.dev.lost_notice = "LOST";
  b.cw.dev.serial = [&d] { return d.connect(); };
  ASSERT_EQ(cw_start(b.l), 0);
  ASSERT_TRUE(b.cw.serialopen);
  d.stop();
  // The refusal of one request is reported by the socket at the next.
  ASSERT_TRUE(waitfor([&] {
    cw_send(b.l, "TEST ");
    return sio_failed(b.cw.sio);
  }));
  // The failed port alone does not change the link's state; cw_receive is the step that notices
  // it, switches CW off and shows the notice.
  cw_receive(b.l);
  EXPECT_TRUE(b.cw.off);
  EXPECT_NE(b.window_row(1).find("LOST"), std::string::npos) << b.window_row(1);
}

TEST(CwDaemon, KeyerThatDoesNotOpenSwitchesCwOffWithItsNotice) {
  testing::cwbench b(7);
  b.cw.dev.serial = [] { return std::unique_ptr<serialdev>(); };
  // With a notice set, a keyer that does not open costs only the CW, and cw_start still returns 0.
  // The second bench sets no notice, and there the same failure returns -1.
  b.cw.dev.serial_notice = "NOKEYER";
  b.cfg.rss = "VVV";
  EXPECT_EQ(cw_start(b.l), 0) << "the program goes on";
  EXPECT_TRUE(b.cw.off);
  EXPECT_FALSE(b.cw.serialopen);
  EXPECT_NE(b.window_row(1).find("NOKEYER"), std::string::npos);
  b.cw.dev.serial_notice.clear();
  testing::cwbench port(7);
  port.cw.dev.serial = [] { return std::unique_ptr<serialdev>(); };
  EXPECT_EQ(cw_start(port.l), -1) << "the machine's own serial port still stops the program";
}

// KOB_PTT=keyer: the service keys its PTT around the CW after the lead (it takes 1 to 50 ms and
// no tail), and switches it for the voice memories; the line's end lets it go.
TEST(CwDaemon, ItsPttKeysAfterTheLeadAndIsSwitched) {
  if (!have_cwdaemon()) GTEST_SKIP() << "cwdaemon is not installed";
  const struct {
    int lead_ms;
    const char* delay;
  } rows[] = {{30, "30"}, {200, "50"}, {0, "1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lead_ms);
    cwdaemon d;
    std::unique_ptr<serialdev> line = d.connect();
    ASSERT_TRUE(line);
    // own_ptt belongs to textkeyer, not to serialdev, and the cast is unchecked, so it relies on
    // connect() returning a text keyer.
    std::unique_ptr<keyline> ptt = static_cast<textkeyer&>(*line).own_ptt(r.lead_ms, 150);
    ASSERT_TRUE(ptt);
    EXPECT_TRUE(waitfor([&] { return d.has(std::string("requested PTT delay [ms]: \"") + r.delay + "\""); }))
        << d.trace();
    ptt->on();
    ASSERT_TRUE(waitfor([&] { return d.keyed(); })) << d.trace();
    ptt->off();
    ASSERT_TRUE(waitfor([&] { return !d.keyed(); }));
    // Keyed once more so that the release seen below can only come from the end of the line; ptt
    // itself is still alive then.
    ptt->on();
    ASSERT_TRUE(waitfor([&] { return d.keyed(); }));
    line.reset();
    EXPECT_TRUE(waitfor([&] { return !d.keyed(); })) << "the keyer's end lets the PTT go";
  }
}

TEST(CwDaemon, AFatalSignalLetsItsPttGo) {
  if (!have_cwdaemon()) GTEST_SKIP() << "cwdaemon is not installed";
  using testing::childend;
  for (childend how : {childend::hangup, childend::abort}) {
    SCOPED_TRACE(how == childend::hangup ? "a hangup" : "an abort");
    cwdaemon d;
    // The lambda's result keeps the line and its PTT alive after it returns, so the child stays
    // keyed until the signal. A null result means that it could not key.
    testing::keyedchild c(
        [&]() -> std::shared_ptr<void> {
          std::shared_ptr<serialdev> line = d.connect();
          std::shared_ptr<keyline> ptt = line ? static_cast<textkeyer&>(*line).own_ptt(30, 150) : nullptr;
          if (!ptt) return nullptr;
          ptt->on();
          return std::make_shared<std::pair<std::shared_ptr<serialdev>, std::shared_ptr<keyline>>>(line, ptt);
        },
        how);
    ASSERT_TRUE(c.keyed(10000));
    ASSERT_TRUE(waitfor([&] { return d.keyed(); })) << d.trace();
    c.end();
    int st = c.reaped(5000);
    // The child must still die of the signal and not exit normally: letting the PTT go may not
    // swallow the signal.
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_TRUE(waitfor([&] { return !d.keyed(); })) << d.trace();
  }
}

TEST(CwDaemon, TheLinksSignsInTheServicesCharacters) {
  struct row {
    const char* link;
    const char* daemon;
  };
  const row rows[] = {
      {"CQ TEST", "CQ TEST"},      {"5NN+", "5NN*"},   {"QRL?", "QRL?"},
      {"DE JA1ZZZ!", "DE JA1ZZZ>"}, {"<", "!"},        {"2*3", "2X3"},
      {"A-B%C~D", "ABCD"},          {"#$&", "   "},     {"^", "&"},
      {"=/(),.:;'\"", "=/(),.:;'\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.link);
    // The order of the replacements matters. "+" becomes "*" and a "*" of the link becomes "X",
    // and "!" becomes ">" while "<" becomes "!", so each character has to be translated once, from
    // the original text.
    EXPECT_EQ(cwdaemon_text(r.link), r.daemon);
  }
}

TEST(CwKeyerSetting, Parse) {
  struct row {
    const char* setting;
    bool ok;
    const char* host;
    const char* port;
  };
  const row rows[] = {
      {"cwdaemon", true, "127.0.0.1", "6789"},
      {"cwdaemon:shack", true, "shack", "6789"},
      {"cwdaemon:192.168.1.9:7000", true, "192.168.1.9", "7000"},
      {"cwdaemon:", false, "", ""},
      {"cwdaemon::7000", false, "", ""},
      {"cwdaemon:host:", false, "", ""},
      {"cwdaemon:host:70x", false, "", ""},
      {"cwdaemonx", false, "", ""},
      {"keyer", false, "", ""},
      {"", false, "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.setting);
    std::optional<cwkeyerspec> s = cwkeyer_parse(r.setting);
    ASSERT_EQ(s.has_value(), r.ok);
    if (!s) continue;
    EXPECT_EQ(s->how, cwkeyerspec::kind::cwdaemon);
    EXPECT_EQ(s->host, r.host);
    EXPECT_EQ(s->port, r.port);
  }
}

}  // namespace
}  // namespace kob
