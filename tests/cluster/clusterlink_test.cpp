// The cluster link against a small node on 127.0.0.1 run by the test itself: the login, the
// lines, the telnet options, and the nodes that misbehave.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "cluster/clusterfeed.h"
#include "cluster/clusterlink.h"
#include "platform/testing/fakes.h"
#include "support/freeport.h"
#include "support/waitfor.h"

namespace kob::testing {
namespace {

uint64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// A node with one client at a time; the test says what it sends and reads what came.
class testnode {
 public:
  testnode() : port(free_port()) {
    lfd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    ::setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(lfd, 4);
  }
  ~testnode() {
    drop();
    ::close(lfd);
  }
  bool accepted() {
    if (cfd < 0) {
      cfd = ::accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK);
      if (cfd >= 0) ++accepts;
    }
    return cfd >= 0;
  }
  // Sends as much as the socket takes; the rest waits for pump().
  void write(std::string_view s) {
    pending += s;
    pump();
  }
  void pump() {
    while (cfd >= 0 && !pending.empty()) {
      ssize_t n = ::send(cfd, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      pending.erase(0, static_cast<size_t>(n));
    }
    char buf[4096];
    for (ssize_t n; cfd >= 0 && (n = ::recv(cfd, buf, sizeof buf, MSG_DONTWAIT)) > 0;) got.append(buf, static_cast<size_t>(n));
  }
  void drop() {
    if (cfd >= 0) ::close(cfd);
    cfd = -1;
  }
  int port;
  int lfd = -1, cfd = -1;
  int accepts = 0;
  std::string pending, got;
};

struct linkrun {
  explicit linkrun(int port, clusterlink::timing t = {})
      : link({"127.0.0.1", port, "JA1ZZZ"}, [this](std::string_view l, bool cut) { take(l, cut); }, t) {}
  void take(std::string_view l, bool cut) {
    lines.emplace_back(l);
    if (cut) ++cuts;
    feed.line(l, static_cast<int64_t>(now_ms() / 1000));
  }
  // Serves the link and the node until pred holds.
  template <class P>
  bool until(testnode& node, P pred, int limit_ms = 10000) {
    return waitfor([&] {
      link.service(now_ms());
      node.accepted();
      node.pump();
      return pred();
    }, limit_ms);
  }
  clusterlink link;
  clusterfeed feed;
  std::vector<std::string> lines;
  int cuts = 0;
};

TEST(clustersettings, from_the_environment) {
  struct row {
    const char* name;
    std::map<std::string, std::string> env;
    std::string own;
    bool ok;
    std::string host, call;
    int port;
  } rows[] = {
      {"host and port, the station's call", {{"KOB_CLUSTER", "dx.example.jp:7000"}}, "ja1zzz", true, "dx.example.jp", "JA1ZZZ", 7000},
      {"the node's default port", {{"KOB_CLUSTER", "127.0.0.1"}}, "JA1ZZZ", true, "127.0.0.1", "JA1ZZZ", 7300},
      {"a v6 address", {{"KOB_CLUSTER", "[::1]:8000"}}, "JA1ZZZ", true, "::1", "JA1ZZZ", 8000},
      {"KOB_CLUSTER_CALL wins", {{"KOB_CLUSTER", "h:23"}, {"KOB_CLUSTER_CALL", "JA1ZZZ-2"}}, "JA1ZZZ", true, "h", "JA1ZZZ-2", 23},
      {"a bad port", {{"KOB_CLUSTER", "h:99999"}}, "JA1ZZZ", false, "", "", 0},
      {"no call at all", {{"KOB_CLUSTER", "h:23"}}, "", false, "", "", 0},
      {"a call with a blank", {{"KOB_CLUSTER", "h:23"}, {"KOB_CLUSTER_CALL", "JA1 ZZZ"}}, "", false, "", "", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    mapenv env;
    env.vars = r.env;
    clustersetup s = clustersettings_from(env, r.own);
    ASSERT_EQ(s.settings.has_value(), r.ok) << s.error;
    EXPECT_EQ(s.error.empty(), r.ok);
    if (!r.ok) continue;
    EXPECT_EQ(s.settings->host, r.host);
    EXPECT_EQ(s.settings->call, r.call);
    EXPECT_EQ(s.settings->port, r.port);
  }
  mapenv none;
  EXPECT_FALSE(clustersettings_from(none, "JA1ZZZ").settings);
  EXPECT_TRUE(clustersettings_from(none, "JA1ZZZ").error.empty());
}

TEST(clusterlink, logs_in_at_the_prompt_and_takes_the_lines) {
  testnode node;
  linkrun run(node.port);
  ASSERT_TRUE(run.until(node, [&] { return node.cfd >= 0; }));
  // DX Spider's greeting with telnet's option talk first, the prompt without a line end.
  node.write("\xff\xfb\x01\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0" "Welcome to JA-NODE\r\nlogin: ");
  ASSERT_TRUE(run.until(node, [&] { return node.got.find("JA1ZZZ\r\n") != std::string::npos; }));
  EXPECT_EQ(run.link.status().state, clusterstate::up);
  // WILL ECHO refused with DONT, DO TERMINAL-TYPE with WONT, nothing for the sub-negotiation.
  EXPECT_EQ(node.got.substr(0, 6), "\xff\xfe\x01\xff\xfc\x18");
  node.write("\r\nHello JA1ZZZ, this is JA-NODE in Tokyo\r\n"
             "DX de JA1AAA:     7012.0  JA2BBB       CQ TEST                 0123Z\a\a\r\n"
             "DX de JA1AAA:     5357.0  JA2BBB       FT8                     0124Z\r\n"
             "WWV de W0MU <18>:   SFI=150, A=5, K=1\r\n");
  ASSERT_TRUE(run.until(node, [&] { return run.lines.size() >= 5; }));
  EXPECT_EQ(run.feed.spots.size(), 1u);
  EXPECT_EQ(run.feed.counts.badall(), 1u);
  ASSERT_FALSE(run.feed.texts.empty());
  EXPECT_EQ(run.feed.texts.back(), "WWV de W0MU <18>:   SFI=150, A=5, K=1");
  // A command of the operator goes out as a line; one with a control byte never does.
  EXPECT_TRUE(run.link.send("SH/DX 5"));
  EXPECT_FALSE(run.link.send("SH/DX\x1b[2J"));
  ASSERT_TRUE(run.until(node, [&] { return node.got.find("SH/DX 5\r\n") != std::string::npos; }));
}

TEST(clusterlink, a_node_that_never_asks_gets_the_call_after_a_while) {
  testnode node;
  clusterlink::timing t;
  t.login_ms = 200;
  linkrun run(node.port, t);
  ASSERT_TRUE(run.until(node, [&] { return node.got.find("JA1ZZZ\r\n") != std::string::npos; }));
  EXPECT_EQ(run.link.status().state, clusterstate::up);
}

TEST(clusterlink, a_line_that_never_ends_is_cut_and_the_link_goes_on) {
  testnode node;
  linkrun run(node.port);
  ASSERT_TRUE(run.until(node, [&] { return node.cfd >= 0; }));
  node.write("login: ");
  ASSERT_TRUE(run.until(node, [&] { return run.link.status().state == clusterstate::up; }));
  // A megabyte without a line end, then a spot: one cut line, the spot taken.
  node.write("DX de JA1AAA:  " + std::string(1 << 20, 'X') + "\r\n"
             "DX de JA1AAA:     7012.0  JA2BBB       CQ TEST                 0123Z\r\n");
  ASSERT_TRUE(run.until(node, [&] { return run.feed.spots.size() == 1; }, 20000));
  EXPECT_EQ(run.cuts, 1);
  for (const std::string& l : run.lines) EXPECT_LE(l.size(), cluster_linemax);
  EXPECT_EQ(run.feed.counts.bad[static_cast<size_t>(spotbad::overlong)], 1u);
}

TEST(clusterlink, one_pass_takes_a_bounded_share_of_a_flood) {
  testnode node;
  clusterlink::timing t;
  t.readmax = 16 * 1024;
  linkrun run(node.port, t);
  ASSERT_TRUE(run.until(node, [&] { return node.cfd >= 0; }));
  node.write("login: ");
  ASSERT_TRUE(run.until(node, [&] { return run.link.status().state == clusterstate::up; }));
  std::string flood;
  for (int i = 0; i < 10000; ++i) {
    char l[96];
    std::snprintf(l, sizeof l, "DX de JA1AAA:     %d.%d  JA%dB%c%c       CQ                      0123Z\r\n",
                  7000 + i % 300, i % 10, i % 10, 'A' + i / 26 % 26, 'A' + i % 26);
    flood += l;
  }
  node.write(flood);
  ASSERT_TRUE(run.until(node, [&] { return node.pending.empty(); }));
  // Every line is in the socket: the next pass reads no more than its share.
  ::usleep(50000);
  size_t before = run.lines.size();
  run.link.service(now_ms());
  size_t taken = run.lines.size() - before;
  EXPECT_LE(taken, t.readmax / 60 + 1);
  ASSERT_TRUE(run.until(node, [&] { return run.lines.size() >= 10000; }, 20000));
  EXPECT_LE(run.feed.spots.size(), spot_capdefault);
}

TEST(clusterlink, a_node_that_closes_at_once_is_tried_again_ever_later) {
  testnode node;
  clusterlink::timing t;
  t.retry_ms = 100;
  t.retry_max_ms = 400;
  linkrun run(node.port, t);
  std::vector<uint64_t> at;
  ASSERT_TRUE(run.until(node, [&] {
    if (node.cfd >= 0) {
      at.push_back(now_ms());
      node.drop();
    }
    return at.size() >= 4;
  }));
  ASSERT_TRUE(run.until(node, [&] { return run.link.status().state == clusterstate::waiting; }));
  EXPECT_EQ(run.link.status().error, "ノードが切断しました");
  // The waits double: 100, 200, 400 ms (the clock may only make them longer).
  EXPECT_GE(at[2] - at[1], 190u);
  EXPECT_GE(at[3] - at[2], 390u);
  EXPECT_GT(run.link.due_ms(), now_ms());
}

TEST(clusterlink, nobody_listening_is_an_error_on_the_title_and_a_wait) {
  int port = free_port();
  clusterlink::timing t;
  t.retry_ms = 100;
  linkrun run(port, t);
  testnode unused;
  ASSERT_TRUE(waitfor([&] {
    run.link.service(now_ms());
    return !run.link.status().error.empty();
  }));
  EXPECT_NE(run.link.status().error.find("Connection refused"), std::string::npos) << run.link.status().error;
  EXPECT_EQ(run.link.status().state, clusterstate::waiting);
  EXPECT_FALSE(run.link.send("SH/DX"));
}

}  // namespace
}  // namespace kob::testing
