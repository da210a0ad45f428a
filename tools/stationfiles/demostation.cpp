// The demo station's lookup files.
#include "stationfiles/demostation.h"

#include <cstdio>

#include "stationfiles/codelist.h"

namespace kob::stationfiles {
namespace {

struct demostation {
  const char* call;
  const char* name;
  const char* code;
  const char* qth;
};
constexpr demostation stations[] = {
    {"JA1ABC", "ｲﾁﾛｳ", "100110", "東京都目黒区"},     {"JA1XYZ", "ﾀﾛｳ", "1002", "東京都八王子市"},
    {"JH1QRP", "ﾊﾅｺ", "110109", "神奈川県横浜市港北区"}, {"JR1AAA", "ｹﾝｼﾞ", "1106", "神奈川県藤沢市"},
    {"JA1YAA", "ｸﾗﾌﾞ", "100104", "東京都新宿区"},     {"JE1CKA", "ｼﾝｲﾁ", "1202", "千葉県市川市"},
    {"JA2ABC", "ﾏｻﾙ", "2001", "愛知県名古屋市"},     {"JA3AAA", "ﾋﾛｼ", "2501", "大阪府大阪市"},
    {"JA4XYZ", "ﾐﾉﾙ", "3501", "広島県広島市"},       {"JA5ABC", "ﾖｼｵ", "3601", "香川県高松市"},
    {"JA6ABC", "ﾀｶｼ", "4001", "福岡県福岡市"},       {"JA7ABC", "ｻﾄｼ", "0601", "宮城県仙台市"},
    {"JA8ABC", "ﾕｳｼﾞ", "0101", "北海道札幌市"},      {"JA9ABC", "ｱｷﾗ", "2801", "富山県富山市"},
    {"JA0ABC", "ｵｻﾑ", "0901", "長野県長野市"},       {"JF1KML", "ｶｽﾞｵ", "100112", "東京都世田谷区"},
    {"JG1MOU", "ﾋﾃﾞｷ", "1004", "東京都武蔵野市"},     {"JK1ONE", "ﾏｺﾄ", "1303", "埼玉県川越市"},
    {"7K1ABC", "ﾂﾖｼ", "1010", "東京都町田市"},       {"JI1ZZZ", "ﾉﾌﾞｵ", "1402", "茨城県日立市"},
};
constexpr const char* bands[] = {"7   ", "14  ", "21  ", "28  ", "50  ", "144 ", "430 ", "3.5 "};
constexpr const char* modes[] = {"CW ", "SSB", "FM ", "CW "};

}  // namespace

std::vector<hamqso> demo_qsos(int n) {
  std::vector<hamqso> out;
  constexpr int count = sizeof stations / sizeof stations[0];
  for (int i = 0; i < n; ++i) {
    // JA1ABC, the station of the examples, comes up more often than the others.
    int s = i % 5 == 0 ? 0 : (i * 7) % count;
    const demostation& st = stations[s];
    hamqso q;
    char call[16];
    if (i >= 3 * count && s != 0 && n > 1000)
      std::snprintf(call, sizeof call, "J%c%d%c%c%c", 'A' + i % 26, i / 26 % 10,
                    'A' + i / 260 % 26, 'A' + i / 6760 % 26, 'A' + i / 3 % 26);
    else
      std::snprintf(call, sizeof call, "%s", st.call);
    q.call = call;
    q.code = st.code;
    q.name = st.name;
    q.freq = hamfreq_band(bands[i % 8]);
    if (i % 11 == 3) q.freq = hamfreq_number(1402500 + (i % 7) * 10, 5, 2);  // 14.025 and up
    q.mode = modes[i % 4];
    // Later records are later QSOs, as in a log kept over the years.
    int d = static_cast<int>(static_cast<long>(i) * 3360 / (n > 0 ? n : 1));
    q.year = 2015 + d / 336;
    q.month = 1 + d % 336 / 28;
    q.day = 1 + d % 28;
    q.hour = i % 24;
    q.minute = (i * 13) % 60;
    q.utc = i % 3 == 0;
    q.qsl = i % 4 == 0 ? "N  " : "J  ";
    if (i % 6 != 5) q.qth = st.qth;
    if (i % 9 == 0) q.rm1 = "ｺﾝﾃｽﾄ";
    out.push_back(q);
  }
  return out;
}

std::vector<liststation> demo_userlist() {
  std::vector<liststation> out;
  for (const demostation& s : stations) out.push_back({s.call, s.name, s.code, s.qth, ""});
  out.push_back({"JA1KOB", "ﾃﾞﾓｷｮｸ", "100113", "東京都渋谷区", ""});
  out.push_back({"JP1LRT", "ｱｷﾗ", "1015", "東京都国分寺市", ""});
  out.push_back({"JA1RRR", "ﾘｮｳ", "", "", ""});
  return out;
}

bool demo_write(const std::string& dir, const std::string& codedir) {
  std::vector<codeplace> places =
      codeplaces_read(codedir + "/jcc-jcg.txt", codedir + "/call-areas.txt");
  if (places.empty()) return false;
  return hamlog_write(dir, demo_qsos(300)) && codetable_write(dir, places) &&
         file_write(dir + "/KOBUSER.TXT",
                    userlist_text("6デモ局のユーザーリスト", demo_userlist()));
}

}  // namespace kob::stationfiles
