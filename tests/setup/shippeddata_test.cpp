// The shipped definitions: their order, their tables, the keys each one sets, the first one whole.
#include <gtest/gtest.h>

#include <map>

#include "setup/setupdata.h"
#include "setup/setupfixture.h"
#include "support/text.h"

namespace kob {
namespace {

const std::vector<std::string> registered = {
    "６ｍ_AND_DOWN_ｺﾝﾃｽﾄ('98改訂)", "ＡＬＬ　ＪＡ１コンテスト", "ＡＬＬＪＡコンテスト('98改訂)", "ＦＨＡＭコンテスト",
    "ＩＢＡＲＡＫＩ　コンテスト", "ＪＡ０ＶＨＦコンテスト", "ＪＡ９コンテストＨＦ部門", "ＪＡ９コンテストＶ・ＵＨＦ(AM,CW)",
    "ＪＬＲＳﾊﾟｰﾃｨ(JLRS)", "ＪＬＲＳﾊﾟｰﾃｨ(OM)", "ＪＬＲＳﾊﾟｰﾃｨ(YL)", "ＫＣＪ　ＣＯＮＴＥＳＴ", "ＫＣＷＡ　ＣＷ　コンテスト",
    "ＱＲＰ　ＣＷコンテスト", "ＱＳＯパーティ", "ＸＰＯ記念コンテスト", "ふるさとコンテスト", "エスカルゴ６ｍＣＷコンテスト",
    "オールＪＡ５コンテスト", "オールＪＡ８コンテスト('98改訂)", "オール宮城コンテスト", "オール九州コンテスト",
    "オール熊本コンテスト", "オール群馬コンテスト('98改訂)", "オール埼玉コンテスト", "オール秋田コンテスト",
    "オール神奈川コンテスト", "オール千葉コンテスト（県外局）", "オール千葉コンテスト（県内局）", "オール大阪コンテスト",
    "オール鳥取コンテスト", "オール東北コンテスト('01/04/21", "オール兵庫コンテスト", "テレコムパーティ",
    "フィールドデーコンテスト('98改訂)", "愛媛マラソンコンテスト", "沖縄コンテスト", "関東ＵＨＦコンテスト",
    "岩手県支部コンテスト", "京都コンテスト県外局", "京都コンテスト県内局", "高校コンテスト", "鹿児島コンテスト('98改訂)",
    "青森_V･UHF_ｺﾝﾃｽﾄ県内('98改訂)", "静岡県市町村_ｺﾝﾃｽﾄ('03改訂)", "全市全郡コンテスト('98改訂)", "大都市コンテスト",
    "長崎県コンテスト（県外局）", "長崎県コンテスト（県内局）", "電通大コンテスト", "島根対全日本コンテスト('98確認)",
    "東京ＣＷｺﾝﾃｽﾄ('01訂正)", "東京ＵＨＦｺﾝﾃｽﾄ('01改正)", "東京コンテスト('01改訂)", "栃木コンテスト",
    "和歌山コンテスト（県外局）", "和歌山コンテスト（県内局）"};

const std::vector<std::string> tables = {
    "東京ＣＷｺﾝﾃｽﾄ('01訂正)", "東京コンテスト('01改訂)", "東京ＵＨＦｺﾝﾃｽﾄ('01改正)", "ＪＡ０ＶＨＦコンテスト",
    "静岡県市町村_ｺﾝﾃｽﾄ('03改訂)", "オール埼玉コンテスト", "愛媛マラソンコンテスト", "青森_V･UHF_ｺﾝﾃｽﾄ県内('98改訂)",
    "ＫＣＷＡ　ＣＷ　コンテスト", "ＫＣＪ　ＣＯＮＴＥＳＴ", "オール秋田コンテスト", "京都コンテスト県外局",
    "京都コンテスト県内局", "ＩＢＡＲＡＫＩ　コンテスト"};

// The setting lines of each definition, by name, as the stream holds them; those of a variant
// ("[VAR 県内局]") after the variant's name and "|".
std::map<std::string, std::vector<std::string>> settings(const setupstream& s) {
  std::map<std::string, std::vector<std::string>> out;
  std::string current, variant;
  for (const auto& l : s.lines) {
    if (!l.empty() && l[0] == '#') {
      current = l.rfind(contest_tag, 0) == 0 ? setupdata_name(l) : "";
      variant.clear();
    } else if (l.rfind("[VAR ", 0) == 0) {
      variant = l.substr(5, l.find(']') - 5) + "|";
    } else if (!current.empty() && l.size() >= 4 && l[3] == '=') {
      out[current].push_back(variant + l.substr(0, l.find(' ')));
    }
  }
  return out;
}

std::string keyof(const std::string& setting) { return setting.substr(setting.find('|') + 1, 4); }

TEST(shippeddata, revision_names_and_tables_in_their_order) {
  setupstream s = testing::shipped_stream();
  ASSERT_FALSE(s.lines.empty()) << testing::shipped_stream_path();
  EXPECT_EQ(setupdata_revision(testing::shipped_stream_path()), "03/01/04");
  EXPECT_EQ(contest_names(s), registered);
  EXPECT_EQ(convtable_names(s), tables);
  EXPECT_EQ(s.lines.back(), "#End");
}

TEST(shippeddata, the_number_of_definitions_setting_each_key) {
  struct row {
    const char* key;
    int definitions;
  };
  const row rows[] = {{"CST=", 57}, {"CWF=", 57}, {"CNO=", 57}, {"CCC=", 57}, {"MMD=", 57}, {"KEN=", 57},
                      {"MLN=", 56}, {"JCC=", 56}, {"CWP=", 55}, {"AMP=", 55}, {"CNV=", 54}, {"CWB=", 7},
                      {"AMB=", 7},  {"HIN=", 6},  {"MOD=", 3},  {"KBJ=", 1},  {"MNO=", 1},
                      // The valid exchanges, where a definition's kind makes them plain.
                      {"MLT=", 36}, {"SUF=", 6},  {"MLG=", 27}};
  auto defs = settings(testing::shipped_stream());
  ASSERT_EQ(defs.size(), registered.size());
  std::map<std::string, int> counted;
  for (const auto& [name, lines] : defs) {
    std::map<std::string, int> once;  // by variant and key
    std::map<std::string, int> keys;
    for (const auto& l : lines) {
      ++once[l.substr(0, l.find('|') + 1) + keyof(l)];
      keys[keyof(l)] = 1;
    }
    for (const auto& [key, n] : once) EXPECT_EQ(n, 1) << testing::show(name) << " sets " << key << " more than once";
    for (const auto& [key, n] : keys) ++counted[key];
  }
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(counted[r.key], r.definitions);
    counted.erase(r.key);
  }
  for (const auto& [key, n] : counted) ADD_FAILURE() << key << " is set by " << n << " definitions";
}

TEST(shippeddata, the_first_definition_is_the_example) {
  setupstream s = testing::shipped_stream();
  EXPECT_EQ(settings(s)["６ｍ_AND_DOWN_ｺﾝﾃｽﾄ('98改訂)"],
            (std::vector<std::string>{"CST=６ｍ　ＡＮＤ　ＤＯＷＮ", "CWF=0", "CNO=-2", "MLN=11", "CCC=2", "MMD=6",
                                      "MLT=PREF+JCC+JCG", "SUF=PLMH", "MLG=1", "JCC=1", "KEN=0",
                                      "CWP=0000000000111122", "AMP=0000000000111122", "CNV=#"}));
}

TEST(shippeddata, every_table_belongs_to_a_definition_that_asks_for_one) {
  setupstream s = testing::shipped_stream();
  auto defs = settings(s);
  for (const auto& name : registered) {
    SCOPED_TRACE(testing::show(name));
    const auto& lines = defs[name];
    bool strt = std::find(lines.begin(), lines.end(), "CNV=STRT") != lines.end();
    bool has = std::find(tables.begin(), tables.end(), name) != tables.end();
    EXPECT_EQ(strt, has);
    if (has) {
      auto t = convtable_lines(s, name);
      ASSERT_GE(t.size(), 3u);
      EXPECT_EQ(t.front()[0], ' ');  // the column titles, skipped by the logger
      EXPECT_EQ(t.back().substr(0, 8), "********");
    }
  }
}

TEST(shippeddata, the_maintainers_blank_lines) {
  // Two empty lines before every definition and before the table part, never two elsewhere.
  const auto& lines = testing::shipped_stream().lines;
  for (size_t i = 2; i < lines.size(); ++i) {
    bool opens = lines[i].rfind(contest_tag, 0) == 0 || lines[i] == " [CONV-TBL]";
    bool two = lines[i - 1].empty() && lines[i - 2].empty();
    SCOPED_TRACE(testing::show(lines[i]));
    EXPECT_EQ(opens, two) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// kobsetup refuses a definition that names a file: none of its own may.
TEST(shippeddata, no_definition_names_a_file) {
  setupstream s = testing::shipped_stream();
  for (const auto& name : contest_names(s)) {
    SCOPED_TRACE(testing::show(name));
    EXPECT_EQ(contest_pathline(s, name), "");
  }
}

}  // namespace
}  // namespace kob
