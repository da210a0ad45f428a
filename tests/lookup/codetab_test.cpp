// The code table: start-up messages, the QTH of a code with the built-in table behind it, and the
// city list by reading, class and call area.
#include <gtest/gtest.h>

#include <filesystem>

#include "lookup/citysel.h"
#include "lookup/codetab.h"
#include "lookup/lookupfixture.h"
#include "support/keyscript.h"
#include "term/term.h"
#include "term/windows.h"

namespace kob::testing {
namespace {

using stationfiles::codeplace;

// A few places of call areas 1 and 2; "10" itself is not in the table.
std::vector<codeplace> places() {
  return {{"1001", "東京都千代田区", '1', '4', "ち"},  {"1030", "東京都西東京市", '1', '4', "に"},
          {"10002", "東京都西多摩郡", '1', '6', "に"}, {"100101", "東京都千代田区", '1', '5', "ち"},
          {"2001", "愛知県名古屋市", '2', '4', "な"},  {"1903", "岐阜県西美濃市", '2', '4', "に"},
          {"11", "神奈川県", '1', '8', "か"}};
}

struct codefixture : lookupfixture {
  explicit codefixture(int pernode = 0) { stationfiles::codetable_write(dir.path, places(), pernode); }
  int init() { return alljainit(ls.code, ls.ndx, cfg, tm.m); }
  std::string qth_for(std::string_view code, std::string_view qth = "") {
    logrec page;
    page.set(f_code, padded(code, 6));
    page.set(f_qth, padded(qth, 28));
    qth_from_code(ls.code, ls.ndx, tm.env, page);
    return trimmed(std::string(page.get(f_qth)));
  }
  static std::string padded(std::string_view s, size_t n) {
    std::string t(s);
    t.resize(n, ' ');
    return t;
  }
};

TEST(Alljainit, MessagesByWhatIsMissing) {
  struct row {
    const char* name;
    const char* remove;
    std::string replace;
    int result;
    const char8_t* shown;
  } rows[] = {
      {"all there", nullptr, "", 0, u8" (7)"},
      {"no FHED.NDX", "FHED.NDX", "", 1, u8"    読込失敗。市群区町村コードスクロール選択を利用出来ません。"},
      {"no CODE.NDX", "CODE.NDX", "", 1, u8"    読込失敗。コード=>ＱＴＨ変換を利用出来ません。"},
      {"no ALLJA.DAT", "ALLJA.DAT", "", 1, u8"    読込失敗。ハムログのデータを検索出来ません。(alljainit,open)"},
      {"short ALLJA.DAT", nullptr, "\x03\x18", 1, u8"    読込失敗。ハムログのデータを検索出来ません。(alljainit,read)"},
      {"ALLJA.DAT of the wrong kind", nullptr, std::string("\x1a\x18\x01\x01\x07\0\0\0\x81\0\x27\0", 12), 1,
       u8"    読込失敗。ハムログのデータを検索出来ません。(alljainit,&h03)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    codefixture f;
    if (r.remove) std::filesystem::remove(f.dir.path + r.remove);
    if (!r.replace.empty()) f.dir.write("ALLJA.DAT", r.replace);
    EXPECT_EQ(f.init(), r.result);
    EXPECT_NE(f.console().find(utf(r.shown)), std::string::npos) << f.console();
    EXPECT_EQ(f.ls.code.usable, r.result == 0);
  }
}

TEST(QthFromCode, TableThenBuiltInPrefectures) {
  codefixture f(2);  // two entries a node: CODE.NDX of several levels
  ASSERT_EQ(f.init(), 0);
  struct row {
    const char* name;
    const char* code;
    const char* qth;
    const char* want;
  } rows[] = {
      {"a city of the table", "1030", "", "東京都西東京市"},
      {"a ward", "100101", "", "東京都千代田区"},
      {"10 is not in the table: the built-in name", "10", "", "東京都"},
      {"a Hokkaido sub-prefecture", "110", "", "北海道釧路支庁"},
      {"01 is nowhere", "01", "", ""},
      {"a filled QTH is never changed", "1030", "自宅", "自宅"},
      {"a blank code looks nothing up", "", "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(f.qth_for(r.code, r.qth), r.want);
  }
  EXPECT_EQ(code_to_record(f.ls.code, f.ls.ndx, f.tm.env, "2001"), 5);
  EXPECT_EQ(code_to_record(f.ls.code, f.ls.ndx, f.tm.env, "9999"), -1);
  EXPECT_EQ(trimmed(allja_name(f.ls.code, f.tm.env, 2)), "東京都西東京市");
  EXPECT_EQ(allja_name(f.ls.code, f.tm.env, 8), "");
  EXPECT_EQ(allja_name(f.ls.code, f.tm.env, 0), "");
}

TEST(QthFromCode, ARecordCutOffIsNotFoundAndTheTableStaysInUse) {
  codefixture f;
  ASSERT_EQ(f.init(), 0);
  std::string table = f.dir.read("ALLJA.DAT");
  f.dir.write("ALLJA.DAT", table.substr(0, f.ls.code.hdr.hdrsize + 3 * 39));  // records 1 to 3 stay
  EXPECT_EQ(allja_name(f.ls.code, f.tm.env, 5), "");
  EXPECT_EQ(f.qth_for("11"), "神奈川県");  // record 7 is gone: the built-in name
  EXPECT_EQ(f.qth_for("1030"), "東京都西東京市");
}

TEST(QthFromCode, WithoutFhedOnlyTheBuiltInTable) {
  codefixture f;
  std::filesystem::remove(f.dir.path + "FHED.NDX");
  // CODE.NDX still knows 11 and 1030, but the table that names them was not read.
  EXPECT_EQ(f.init(), 1);
  EXPECT_EQ(f.qth_for("1030"), "");
  EXPECT_EQ(f.qth_for("11"), "神奈川県");
  EXPECT_EQ(allja_name(f.ls.code, f.tm.env, 2), "");
}

TEST(CityRecords, ClassesInOrderWithASeparatorBetween) {
  codefixture f(2);
  ASSERT_EQ(f.init(), 0);
  EXPECT_EQ(city_records(f.ls.ndx, f.tm.env, f.cfg.fhn, "に", '1'), (std::vector<int32_t>{2, 0, 3}));
  EXPECT_EQ(city_records(f.ls.ndx, f.tm.env, f.cfg.fhn, "に", '2'), (std::vector<int32_t>{6}));
  EXPECT_EQ(city_records(f.ls.ndx, f.tm.env, f.cfg.fhn, "ち", '1'), (std::vector<int32_t>{1, 0, 4}));
  EXPECT_TRUE(city_records(f.ls.ndx, f.tm.env, f.cfg.fhn, "\x81\x40", '1').empty());
  EXPECT_TRUE(city_records(f.ls.ndx, f.tm.env, f.dir.path + "NONE.NDX", "に", '1').empty());
}

TEST(CityRecords, AtMostAHundredElements) {
  lookupfixture f;
  std::vector<codeplace> many;
  for (int i = 0; i < 150; ++i) many.push_back({std::to_string(1000 + i), "X", '1', '4', "に"});
  stationfiles::codetable_write(f.dir.path, many);
  auto list = city_records(f.ls.ndx, f.tm.env, f.cfg.fhn, "に", '1');
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.back(), 100);  // the last place stays; no separator takes its room
}

// The city pick on the code field, keys typed as a terminal sends them.
struct pickfixture : codefixture {
  term t{tm.m};
  keyscript script;
  cityui ui;
  std::vector<int> helped;
  logrec page;
  pickfixture() {
    cfg.codetop = 11;
    cfg.codeh = 8;
    ui.open = [this](int col, int row, int w, int h, std::string_view title) {
      win_open(t, col, row, w, h, win_dialog_colour, title);
    };
    ui.close = [this] { win_close(t); };
    ui.help = [this](int p) { helped.push_back(p); };
    init();
    page.set(f_call, "JA1ABC");
    page.set(f_portable, "   ");
    page.set(f_code, "      ");
    page.set(f_qth, std::string(28, ' '));
  }
  void pick(std::vector<step> keys) {
    script.set(std::move(keys));
    script.attach(tm, "the city list", [this] { tm.keys.type("\x1b"); });
    citypick(ls.code, ls.ndx, cfg, t, ui, page, 67, 8);
  }
};

TEST(Citypick, ChoosesFromTheListOfTheCallArea) {
  struct row {
    const char* name;
    std::vector<step> keys;
    const char* code;
    const char* qth;
  } rows[] = {
      {"the first city", {{utf(u8"に"), 0, true}, {"\r", 0, true}}, "1030", "東京都西東京市"},
      {"the county after the separator", {{utf(u8"に"), 0, true}, {"\x1b[B\x1b[B", 0, true}, {"\r", 0, true}},
       "10002", "東京都西多摩郡"},
      {"the blank separator is ignored", {{utf(u8"に"), 0, true}, {"\x1b[B", 0, true}, {"\r", 0, true}}, "", ""},
      {"ESC leaves the fields", {{utf(u8"に"), 0, true}, {"\x1b", 0, true}}, "", ""},
      {"a single-byte key searches the full-width blank", {{"a", 0, true}}, "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pickfixture f;
    f.pick(r.keys);
    EXPECT_EQ(trimmed(std::string(f.page.get(f_code))), r.code);
    EXPECT_EQ(trimmed(std::string(f.page.get(f_qth))), r.qth);
    EXPECT_TRUE(f.t.win.stack.empty());
  }
}

TEST(Citypick, ListShownInItsWindowWithTheMarker) {
  pickfixture f;
  std::string shown;
  f.script.set({{utf(u8"に"), 0, true}, {"\x1c" "H", 0, false}, {"\r", 0, true}});
  f.script.attach(f.tm, "the city list", [&] { f.tm.keys.type("\x1b"); }, [&] {
    if (f.script.next == 2) shown = f.tm.rows(10, 18);
  });
  citypick(f.ls.code, f.ls.ndx, f.cfg, f.t, f.ui, f.page, 67, 8);
  EXPECT_NE(shown.find(utf(u8"市群区選択")), std::string::npos) << shown;
  EXPECT_NE(shown.find(utf(u8"東京都西東京市")), std::string::npos) << shown;
  EXPECT_NE(shown.find(utf(u8"東京都西多摩郡")), std::string::npos) << shown;
  EXPECT_EQ(f.helped, std::vector<int>{12});
  EXPECT_EQ(trimmed(f.tm.row(8).substr(66)), utf(u8"【に】"));
}

TEST(Citypick, NoAreaNoList) {
  pickfixture f;
  f.page.set(f_call, "JAABC ");  // no digit in the call, none in the portable field
  f.pick({});
  EXPECT_TRUE(f.t.win.stack.empty());
  EXPECT_EQ(f.page.get(f_code), "      ");
}

}  // namespace
}  // namespace kob::testing
