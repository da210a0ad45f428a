// The link against a real Mosquitto broker set up as a multi-operator station runs it: a password
// file, the ACL that lets each user write only under its own station's name, a TLS listener with
// a certificate made here with openssl. One table of broker set-ups and what the title row says,
// and a record forged in another station's name refused by the broker.
#include "net/netlink.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "entry/netrun.h"
#include "net/mosquittocalls.h"
#include "platform/testing/fakes.h"
#include "support/freeport.h"
#include "support/tempdir.h"
#include "support/waitfor.h"

namespace kob {
namespace {

uint64_t now_ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The certificates: a CA, the broker's certificate for 127.0.0.1 and one for another name, both
// signed by it, and a second CA that signed neither.
struct certs {
  testing::tempdir dir;
  bool made = false;
  certs() {
    const std::string d = dir.path;
    auto key = [&](const std::string& name) { return "openssl genrsa -out " + d + name + ".key 2048"; };
    auto ca = [&](const std::string& name) {
      return key(name) + " && openssl req -x509 -new -key " + d + name + ".key -days 2 -subj /CN=" + name +
             " -out " + d + name + ".crt";
    };
    auto server = [&](const std::string& name, const std::string& cn, const std::string& san) {
      return key(name) + " && openssl req -new -key " + d + name + ".key -subj /CN=" + cn + " -out " + d + name +
             ".csr && printf 'subjectAltName=" + san + "' > " + d + name + ".ext && openssl x509 -req -in " + d +
             name + ".csr -CA " + d + "ca.crt -CAkey " + d + "ca.key -CAcreateserial -days 2 -extfile " + d + name +
             ".ext -out " + d + name + ".crt";
    };
    made = sh(ca("ca")) && sh(ca("otherca")) && sh(server("broker", "127.0.0.1", "IP:127.0.0.1")) &&
           sh(server("elsewhere", "elsewhere.example", "DNS:elsewhere.example"));
  }
};

struct brokersetup {
  bool tls = false;
  const char* cert = "broker";  // the broker's certificate with TLS
  bool logins = true;           // a password file and the ACL; else anonymous allowed, no ACL
  bool none = false;            // no broker at the port
};

class broker {
 public:
  broker(const brokersetup& b, const certs& c) {
    port_ = testing::free_port();
    const std::string d = dir_.path;
    std::ofstream conf(d + "mosquitto.conf");
    // Started as root the broker would take the user mosquitto, who cannot read the test's files.
    conf << "user " << (::getuid() == 0 ? "root" : "mosquitto") << "\nlistener " << port_ << " 127.0.0.1\n";
    if (b.tls)
      conf << "cafile " << c.dir.path << "ca.crt\ncertfile " << c.dir.path << b.cert << ".crt\nkeyfile "
           << c.dir.path << b.cert << ".key\n";
    if (b.logins) {
      // The station's files as the README shows them: a user per station named as the station.
      sh("mosquitto_passwd -b -c " + d + "passwd A secretA && mosquitto_passwd -b " + d + "passwd B secretB");
      std::ofstream(d + "acl") << "pattern read kob/#\npattern write kob/+/%u/#\n";
      conf << "allow_anonymous false\npassword_file " << d << "passwd\nacl_file " << d << "acl\n";
    } else {
      conf << "allow_anonymous true\n";
    }
    conf.close();
    if (b.none) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      FILE* log = std::freopen((d + "log").c_str(), "w", stderr);
      if (log) ::dup2(fileno(log), 1);
      ::execlp("mosquitto", "mosquitto", "-c", (d + "mosquitto.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Up once it takes a connection.
    testing::waitfor([this] {
      int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(port_));
      bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(s);
      return ok;
    });
  }
  ~broker() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  testing::tempdir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

struct linkfixture : ::testing::Test {
  static void SetUpTestSuite() {
    std::string why;
    have = mosquitto_load(why) && sh("command -v mosquitto");
  }
  void SetUp() override {
    if (!have) GTEST_SKIP() << "mosquitto not installed";
  }
  static inline bool have = false;
  static certs& cert() {
    static certs made;  // made once: four keys take a while
    return made;
  }
  testing::tempdir dir;
  std::vector<netline> got;

  // The settings of a station as KOB_NET and its companions give them.
  netsettings settings_of(std::map<std::string, std::string> vars) {
    testing::mapenv env;
    env.vars = std::move(vars);
    env.vars["KOB_CONTEST"] = "fd2026";
    netsetup s = netsettings_from(env);
    EXPECT_TRUE(s.settings) << s.error;
    return s.settings.value_or(netsettings{});
  }
};

TEST_F(linkfixture, each_broker_set_up_gives_its_title_row) {
  certs& c = cert();
  ASSERT_TRUE(c.made) << "openssl could not make the certificates";
  std::string pass = dir.write("pass", "secretA\n");
  std::string wrong = dir.write("wrong", "secretB\n");
  struct row {
    const char* name;
    brokersetup b;
    std::map<std::string, std::string> env;  // KOB_NET's port is the broker's
    const char* title;
    netdown why;
  } rows[] = {
      {"the right login", {}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass}}, "NET接続 0局", netdown::none},
      {"a wrong password", {}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", wrong}}, "NET認証拒否", netdown::refused},
      {"no user", {}, {}, "NET認証拒否", netdown::refused},
      {"a password file missing", {}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", dir.path + "none"}},
       "NETパス読めず", netdown::passfile},
      {"TLS with its CA", {true}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass},
                                   {"KOB_NET_CAFILE", c.dir.path + "ca.crt"}}, "NET接続 0局", netdown::none},
      {"TLS with another CA", {true}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass},
                                       {"KOB_NET_CAFILE", c.dir.path + "otherca.crt"}}, "NET証明書不可", netdown::tls},
      {"TLS, a certificate of another name", {true, "elsewhere"},
       {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass}, {"KOB_NET_CAFILE", c.dir.path + "ca.crt"}},
       "NET証明書不可", netdown::tls},
      {"TLS against the plain port", {}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass},
                                          {"KOB_NET_CAFILE", c.dir.path + "ca.crt"}}, "NET証明書不可", netdown::tls},
      {"a CA file missing", {true}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass},
                                     {"KOB_NET_CAFILE", dir.path + "none.crt"}}, "NETCA読めず", netdown::cafile},
      {"an open broker, no user", {false, "broker", false}, {}, "NET無認証 0局", netdown::none},
      {"no broker at the port", {false, "broker", true, true}, {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", pass}},
       "NET不達 0局", netdown::unreachable},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    broker b(r.b, c);
    auto env = r.env;
    env["KOB_NET"] = "127.0.0.1:" + std::to_string(b.port());
    env["KOB_STATION"] = "A";
    netsettings s = settings_of(env);
    netspool spool(dir.path + "A.SPL");
    netlink l(s, spool, [&](const netline& n) { got.push_back(n); }, {50, 30, 60000});
    bool settled = testing::waitfor(
        [&] {
          l.service(now_ms());
          netstatus st = l.status();
          return r.why == netdown::none ? st.up : st.why == r.why;
        },
        8000);
    netstatus st = l.status();
    EXPECT_TRUE(settled) << "why " << static_cast<int>(st.why);
    EXPECT_EQ(net_titletext(st, 0, s.user.empty()), r.title);
    EXPECT_EQ(net_downtext(st.why).empty(), r.why == netdown::none);
    if (r.why == netdown::refused || r.why == netdown::tls) {
      EXPECT_GE(l.due_ms(), now_ms() + 50000) << "a try that cannot succeed is made again within the minute";
    }
  }
}

TEST_F(linkfixture, the_broker_refuses_a_record_in_another_stations_name) {
  broker b({}, cert());
  std::string passA = dir.write("passA", "secretA\n"), passB = dir.write("passB", "secretB\n");
  auto open = [&](const char* station, const std::string& pass) {
    return settings_of({{"KOB_NET", "127.0.0.1:" + std::to_string(b.port())},
                        {"KOB_STATION", station},
                        {"KOB_NET_USER", station},
                        {"KOB_NET_PASSFILE", pass}});
  };
  netspool spoolA(dir.path + "A.SPL"), spoolB(dir.path + "B.SPL");
  netlink a(open("A", passA), spoolA, [&](const netline& n) { got.push_back(n); }, {50, 30, 60000});
  std::vector<netline> none;
  netlink bl(open("B", passB), spoolB, [&](const netline& n) { none.push_back(n); }, {50, 30, 60000});
  auto serve = [&] {
    uint64_t t = now_ms();
    a.service(t);
    bl.service(t);
  };
  ASSERT_TRUE(testing::waitfor([&] { serve(); return a.status().up && bl.status().up; }));
  std::string line(net_line_cols, 'X');
  // B, logged in as B, writes first a record in C's name, then its own.
  bl.send({"C", 7, line});
  bl.send({"B", 1, line});
  ASSERT_TRUE(testing::waitfor([&] {
    serve();
    return !got.empty();
  }));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].station, "B");
  EXPECT_EQ(got[0].recno, 1);
}

// Two loggers started under one KOB_STATION: both are told, and neither knocks the other off the
// broker. A logger started again after a crash finds its earlier run's presence record and is
// not told.
TEST_F(linkfixture, two_loggers_under_one_station_name_both_say_so) {
  broker b({false, "broker", false}, cert());
  auto open = [&](const char* station) {
    return settings_of({{"KOB_NET", "127.0.0.1:" + std::to_string(b.port())}, {"KOB_STATION", station}});
  };
  netspool s1(dir.path + "1.SPL"), s2(dir.path + "2.SPL"), s3(dir.path + "3.SPL");
  std::vector<netline> heard;
  auto first = std::make_unique<netlink>(open("A"), s1, [](const netline&) {}, netlink::timing{50, 30, 60000});
  ASSERT_TRUE(testing::waitfor([&] { first->service(now_ms()); return first->status().up; }));
  // Its record acknowledged, the presence record published before it is at the broker too.
  first->send({"A", 1, std::string(net_line_cols, 'X')});
  ASSERT_TRUE(testing::waitfor([&] { first->service(now_ms()); return first->status().pending == 0; }));
  first.reset();  // a run that ended without a word: its presence record stays at the broker
  netlink again(open("A"), s2, [&](const netline& n) { heard.push_back(n); }, {50, 30, 60000});
  netlink other(open("B"), s3, [](const netline&) {}, {50, 30, 60000});
  auto serve = [&](std::initializer_list<netlink*> ls) {
    for (netlink* l : ls) l->service(now_ms());
  };
  ASSERT_TRUE(testing::waitfor([&] { serve({&again, &other}); return again.status().up && other.status().up; }));
  // A record of B sent after the restarted run subscribed comes after the presence record.
  other.send({"B", 1, std::string(net_line_cols, 'X')});
  ASSERT_TRUE(testing::waitfor([&] { serve({&again, &other}); return !heard.empty(); }));
  EXPECT_FALSE(again.status().twin) << "an earlier run's presence record is no second logger";

  netspool s4(dir.path + "4.SPL");
  netlink twin(open("A"), s4, [](const netline&) {}, {50, 30, 60000});
  ASSERT_TRUE(testing::waitfor([&] {
    serve({&again, &twin});
    return again.status().twin && twin.status().twin;
  }));
  EXPECT_TRUE(again.status().up && twin.status().up) << "both stay connected";
  EXPECT_EQ(net_titletext(twin.status(), 0, false), "NET局名重複");
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// The loading lines' warnings: a password file others can read, as ssh says of keys; a password
// sent in clear text without TLS; a station anyone may write as, without a user name.
TEST(netwarnings, the_loading_lines_warn_of_what_gives_the_station_away) {
  testing::tempdir dir;
  std::string own = dir.write("own", "pw\n"), shared = dir.write("shared", "pw\n");
  ::chmod(own.c_str(), 0600);
  ::chmod(shared.c_str(), 0640);
  struct row {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> warnings;
  } rows[] = {
      {"a private file over TLS", {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", own}, {"KOB_NET_CAFILE", "ca.crt"}}, {}},
      {"a file the group reads", {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", shared}, {"KOB_NET_CAFILE", "ca.crt"}},
       {"KOB_NET_PASSFILE は他の利用者も読めます (chmod 600 にして下さい)。"}},
      {"a login without TLS", {{"KOB_NET_USER", "A"}, {"KOB_NET_PASSFILE", own}},
       {"KOB_NET_CAFILE がないので、パスワードは暗号化されずに送られます。"}},
      {"no user", {}, {"KOB_NET_USER がありません: 誰でもこの局の名で記録を送れます。"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::mapenv env;
    env.vars = r.env;
    env.vars["KOB_NET"] = "127.0.0.1";
    env.vars["KOB_STATION"] = "A";
    env.vars["KOB_CONTEST"] = "fd2026";
    netsetup s = netsettings_from(env);
    ASSERT_TRUE(s.settings) << s.error;
    EXPECT_EQ(netsettings_warnings(env, *s.settings), r.warnings);
  }
}

}  // namespace
}  // namespace kob
