// The F20 question typed as a terminal sends its keys: the choices, the remarks-2 text window and
// the end of the run after an append.
#include <gtest/gtest.h>

#include <filesystem>

#include "hamappend/appendfixture.h"
#include "logstore/logstore.h"
#include "support/text.h"

namespace kob::testing {
namespace {

struct menurun {
  int status = -1;  // -1: returned to the entry loop
};

menurun run_menu(appendfixture& f, uint16_t logcount, std::vector<std::string> keys) {
  // Each empty poll types the next step; once they are spent, virtual time runs on (a lone ESC
  // is told from a sequence by its pause, the append's window waits three seconds), and a
  // screen still waiting after a virtual minute fails the test.
  size_t next = 0;
  int idle = 0;
  f.tm.keys.on_empty = [&] {
    if (next < keys.size()) {
      f.tm.keys.type(keys[next++]);
    } else if (++idle == 6000) {
      ADD_FAILURE() << "the HAMLOG question still waits after the script";
      f.tm.keys.push("4");
    }
  };
  logstore log(f.tm.m.env);
  log.logcount = logcount;
  menurun r;
  try {
    hamlog_menu(f.t, f.cfg, log, f.out, f.link);
  } catch (const leaving& l) {
    r.status = l.status;
  }
  return r;
}

std::string remarks2_of_last(appendfixture& f) {
  std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");
  uint32_t count = le32at(dbs, dbshdr::count);
  uint32_t ptr = le32at(dbs, dbs_hdrsize + (count - 1) * hamrec::size + hamrec::text);
  int q = static_cast<uint8_t>(dbr[ptr]), r1 = static_cast<uint8_t>(dbr[ptr + 1]),
      r2 = static_cast<uint8_t>(dbr[ptr + 2]);
  return dbr.substr(ptr + 3 + q + r1, r2);
}

TEST(hamlog_menu, ChoicesTypedAsTheTerminalSendsThem) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int status;
    bool appended;
    std::string rm2;
  } rows[] = {
      {"1: contest data", {"1"}, 0, true, "  599010M"},
      {"down down return: a typed text", {"\x1b[B\x1b[B\r", "ALL JA1\r"}, 0,
       true, "ALL JA1"},
      {"application-mode down", {"\x1bOB\x1bOB\r", "TEST\r"}, 0, true, "TEST"},
      {"3 then ESC in the text window", {"3", "\x1b"}, -1, false, ""},
      {"4: back", {"4"}, -1, false, ""},
      {"ESC: back", {"\x1b"}, -1, false, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    appendfixture f(30);
    f.log({record("JA1AAA", "7", " "), record("JA1AAB", "14", " ")});
    menurun m = run_menu(f, 2, r.keys);
    EXPECT_EQ(m.status, r.status);
    EXPECT_EQ(f.dir.read("HAMLOG.DBS") != f.dbs, r.appended);
    if (!r.appended) continue;
    // The index is rebuilt after the append: the next start finds the new contacts.
    EXPECT_EQ(f.out.message.substr(0, f.out.message.find('\n')), "[" + f.cfg.han + "] を再構築しました (32 件)。");
    EXPECT_NE(f.dir.read("CALL.NDX"), f.dir.read("CALL.BKN"));
    EXPECT_NE(f.out.message.find("HAMLOG.BKS"), std::string::npos) << show(f.out.message);
    EXPECT_EQ(remarks2_of_last(f).substr(0, r.rm2.size()), r.rm2);
  }
}

// Choice 5 rebuilds the index alone, says so in a window until a key, and the run goes on.
TEST(hamlog_menu, TheIndexRebuiltAlone) {
  struct row {
    const char* name;
    bool damaged;  // the database is cut short: nothing is rebuilt
    std::string says;
  } rows[] = {
      {"rebuilt", false, "] を再構築しました (30 件)。"},
      {"refused", true, "元の索引はそのままです。"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    appendfixture f(30);
    // An index of the first 20 records only: the last ten are not found by it.
    std::vector<stationfiles::ndxkey> keys;
    for (int n = 1; n <= 20; ++n) keys.push_back({station_log(30)[static_cast<size_t>(n - 1)].call, n});
    const std::string partial = stationfiles::ndx_image(keys);
    f.dir.write("CALL.NDX", partial);
    if (r.damaged) f.dir.write("HAMLOG.DBS", f.dbs.substr(0, f.dbs.size() - 9));
    // "5", then a key once the result window asks for one.
    std::string screen;
    size_t polls = 0;
    f.tm.keys.on_empty = [&] {
      if (polls++ == 0) {
        f.tm.keys.type("5");
        return;
      }
      std::string now = f.tm.rows(0, 24);
      if (screen.empty() && now.find(show("何かキーを押して下さい。")) != std::string::npos) {
        screen = now;
        f.tm.keys.type(" ");
      } else if (polls > 6000) {
        ADD_FAILURE() << "still waits";
        f.tm.keys.push(" ");
      }
    };
    logstore log(f.tm.m.env);
    log.logcount = 1;
    hamlog_menu(f.t, f.cfg, log, f.out, f.link);
    EXPECT_NE(screen.find(show(r.says)), std::string::npos) << screen;
    EXPECT_EQ(f.dir.read("CALL.NDX") == partial, r.damaged);
    if (!r.damaged) {
      EXPECT_TRUE(f.dir.read("CALL.BKN") == partial);
    }
  }
}

TEST(hamlog_menu, AnEmptyLogAsksNothing) {
  appendfixture f(5);
  menurun m = run_menu(f, 0, {});
  EXPECT_EQ(m.status, -1);
  EXPECT_EQ(f.tm.keys.pending(), 0u);
}

}  // namespace
}  // namespace kob::testing
