// EMS lists: the checks of both kinds with their messages, and the binary search.
#include <gtest/gtest.h>

#include "cfg/callpack.h"
#include "lookup/bytes.h"
#include "lookup/ems.h"
#include "lookup/lookupfixture.h"
#include "lookup/srcformat.h"

namespace kob::testing {
namespace {

using stationfiles::liststation;

std::vector<liststation> stations(int n) {
  std::vector<liststation> s;
  for (int i = 0; i < n; ++i) {
    char call[8], name[16];
    std::snprintf(call, sizeof call, "J%c%d%cAA", 'A' + i % 26, i / 26 % 10, 'A' + i / 260 % 26);
    std::snprintf(name, sizeof name, "NAME%d", i);
    s.push_back({call, name, std::to_string(1000 + i), "", ""});
  }
  return s;
}

struct emsfixture : lookupfixture {
  std::string status;
  std::unique_ptr<emsctl> open(const std::string& bytes) {
    return ems_open(tm.env, dir.write("EMS.LST", bytes), status);
  }
};

TEST(EmsOpen, ChecksOfBothKinds) {
  std::string binary = stationfiles::ems_binary("BINARY LIST", stations(30));
  auto altered = [&](int at, uint8_t x) {
    std::string b = binary;
    b[at] = static_cast<char>(b[at] ^ x);
    return b;
  };
  std::string newer = binary;
  put32(reinterpret_cast<uint8_t*>(newer.data()) + emshdr::version, 500);
  {
    auto* h = reinterpret_cast<uint8_t*>(newer.data());
    put32(h + emshdr::sum1, ems_sum(h, emshdr::sum1));
    put32(h + emshdr::sum2, ems_sum(h, emshdr::sum2));
  }
  struct row {
    const char* name;
    std::string bytes;
    const char* status;
    int kind;
    uint32_t count;
  } rows[] = {
      {"plain of 26 x 101 bytes", stationfiles::ems_plain("PLAIN", stations(100)), "", 0, 100},
      {"plain of three stations", stationfiles::ems_plain("PLAIN", stations(3)), "", 0, 3},
      {"plain of one station", stationfiles::ems_plain("PLAIN", stations(1)), "", 0, 1},
      {"binary", binary, "", 1, 30},
      {"plain with a line end missing", [] {
         std::string p = stationfiles::ems_plain("PLAIN", stations(5));
         p[50] = ' ';
         return p;
       }(), "ＥＭＳ形式エラー", 0, 0},
      {"first sum wrong", altered(100, 1), "ＥＭＳファイルが壊れています(1)", 0, 0},
      {"second sum wrong", altered(emshdr::count, 1), "ＥＭＳファイルが壊れています(2)", 0, 0},
      {"version 5", newer, "ＥＭＳバージョンエラー", 0, 0},
      {"a record missing", binary.substr(0, binary.size() - 20), "ＥＭＳファイル破損（サイズエラー）", 0, 0},
      {"too short for any list", "PLAIN\r\n", "ＥＭＳファイル読込エラー", 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    emsfixture f;
    auto c = f.open(r.bytes);
    EXPECT_EQ(f.status, std::string(r.status));
    if (std::string(r.status).empty()) {
      ASSERT_TRUE(c);
      EXPECT_EQ(c->kind, r.kind);
      EXPECT_EQ(c->count, r.count);
    } else {
      EXPECT_FALSE(c);
    }
  }
  emsfixture f;
  EXPECT_FALSE(ems_open(f.tm.env, f.dir.path + "NONE.LST", f.status));
  EXPECT_EQ(f.status, "ＥＭＳファイルオープンエラー");
}

TEST(EmsFind, EveryStationOfBothKinds) {
  std::vector<liststation> s = stations(100);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    emsfixture f;
    auto c = f.open(kind == 0 ? stationfiles::ems_plain("PLAIN", s) : stationfiles::ems_binary("BIN", s));
    ASSERT_TRUE(c) << f.status;
    for (const liststation& x : s) {
      std::string out;
      int n = ems_find(c, f.tm.env, x.call, out, f.status);
      ASSERT_GT(n, 0) << x.call;
      std::string name = x.name;
      name.resize(12, ' ');
      std::string code = x.code;
      code.resize(6, ' ');
      ASSERT_EQ(out.substr(0, 24), x.call + name + code) << x.call;
    }
    std::string out;
    EXPECT_EQ(ems_find(c, f.tm.env, "JA0ZZZ", out, f.status), 0);
    EXPECT_EQ(ems_find(c, f.tm.env, "ZZ9ZZZ", out, f.status), 0);
    EXPECT_EQ(ems_find(c, f.tm.env, "AA", out, f.status), 0);
    // The file gone: the list frees itself and stays absent.
    std::filesystem::remove(f.dir.path + "EMS.LST");
    EXPECT_EQ(ems_find(c, f.tm.env, s[0].call, out, f.status), -1);
    EXPECT_FALSE(c);
    EXPECT_EQ(ems_find(c, f.tm.env, s[0].call, out, f.status), -1);
    EXPECT_EQ(f.status, "ＥＭＳファイルがオープンされていません。");
  }
}

TEST(EmsFind, AnEmptyListHasNothingToSearch) {
  emsfixture f;
  auto c = f.open(stationfiles::ems_binary("EMPTY", {}));
  ASSERT_TRUE(c) << f.status;
  std::string out;
  EXPECT_EQ(ems_find(c, f.tm.env, "JA1ABC", out, f.status), -1);
  EXPECT_EQ(f.status, "検索するデータが有りません。");
}

}  // namespace
}  // namespace kob::testing
