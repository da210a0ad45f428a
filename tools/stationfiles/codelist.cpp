// The code table writer over the JARL's public list of codes.
#include "stationfiles/codelist.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/sjis.h"

namespace kob::stationfiles {
namespace {

// The first character of the reading of the places the fixtures and the demo use; a name that
// begins with one of these (a ward of a city) takes its reading.
struct reading {
  const char* place;
  const char* kana;
};
constexpr reading readings[] = {
    {"北海道", "ほ"}, {"青森県", "あ"}, {"岩手県", "い"}, {"秋田県", "あ"}, {"山形県", "や"},
    {"宮城県", "み"}, {"福島県", "ふ"}, {"新潟県", "に"}, {"長野県", "な"}, {"東京都", "と"},
    {"神奈川県", "か"}, {"千葉県", "ち"}, {"埼玉県", "さ"}, {"茨城県", "い"}, {"栃木県", "と"},
    {"群馬県", "ぐ"}, {"山梨県", "や"}, {"静岡県", "し"}, {"岐阜県", "ぎ"}, {"愛知県", "あ"},
    {"三重県", "み"}, {"京都府", "き"}, {"滋賀県", "し"}, {"奈良県", "な"}, {"大阪府", "お"},
    {"和歌山県", "わ"}, {"兵庫県", "ひ"}, {"富山県", "と"}, {"福井県", "ふ"}, {"石川県", "い"},
    {"岡山県", "お"}, {"島根県", "し"}, {"山口県", "や"}, {"鳥取県", "と"}, {"広島県", "ひ"},
    {"香川県", "か"}, {"徳島県", "と"}, {"愛媛県", "え"}, {"高知県", "こ"}, {"福岡県", "ふ"},
    {"佐賀県", "さ"}, {"長崎県", "な"}, {"熊本県", "く"}, {"大分県", "お"}, {"宮崎県", "み"},
    {"鹿児島県", "か"}, {"沖縄県", "お"},
    // Tokyo
    {"千代田区", "ち"}, {"中央区", "ち"}, {"港区", "み"}, {"新宿区", "し"}, {"文京区", "ぶ"},
    {"台東区", "た"}, {"墨田区", "す"}, {"江東区", "こ"}, {"品川区", "し"}, {"目黒区", "め"},
    {"大田区", "お"}, {"世田谷区", "せ"}, {"渋谷区", "し"}, {"中野区", "な"}, {"杉並区", "す"},
    {"豊島区", "と"}, {"北区", "き"}, {"荒川区", "あ"}, {"板橋区", "い"}, {"練馬区", "ね"},
    {"足立区", "あ"}, {"葛飾区", "か"}, {"江戸川区", "え"}, {"八王子市", "は"}, {"立川市", "た"},
    {"武蔵野市", "む"}, {"三鷹市", "み"}, {"青梅市", "お"}, {"府中市", "ふ"}, {"昭島市", "あ"},
    {"調布市", "ち"}, {"町田市", "ま"}, {"小金井市", "こ"}, {"小平市", "こ"}, {"日野市", "ひ"},
    {"東村山市", "ひ"}, {"国分寺市", "こ"}, {"国立市", "く"}, {"福生市", "ふ"}, {"狛江市", "こ"},
    {"東大和市", "ひ"}, {"清瀬市", "き"}, {"東久留米市", "ひ"}, {"武蔵村山市", "む"},
    {"多摩市", "た"}, {"稲城市", "い"}, {"羽村市", "は"}, {"あきる野市", "あ"},
    {"西東京市", "に"}, {"西多摩郡", "に"},
    // Kanagawa
    {"横浜市", "よ"}, {"横須賀市", "よ"}, {"川崎市", "か"}, {"平塚市", "ひ"}, {"鎌倉市", "か"},
    {"藤沢市", "ふ"}, {"小田原市", "お"}, {"茅ヶ崎市", "ち"}, {"逗子市", "ず"}, {"相模原市", "さ"},
    {"三浦市", "み"}, {"秦野市", "は"}, {"厚木市", "あ"}, {"大和市", "や"},
    // Hokkaido
    {"札幌市", "さ"}, {"旭川市", "あ"}, {"小樽市", "お"},
};

std::string sj(std::string_view utf8) {
  std::string out;
  utf8_to_sjis(utf8, out);
  return out;
}

std::string reading_of(const std::string& sjname) {
  for (const reading& r : readings) {
    size_t n = std::strlen(r.place);
    if (sjname.compare(0, n, r.place) == 0) return r.kana;
  }
  return {};
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

}  // namespace

std::vector<codeplace> codeplaces_read(const std::string& jccpath, const std::string& areapath) {
  std::vector<codeplace> out;
  std::map<std::string, char> area_of;  // prefecture code -> call area
  std::ifstream areas(areapath), jcc(jccpath);
  if (!areas || !jcc) return out;
  for (std::string line; std::getline(areas, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto w = words(line);
    if (w.size() >= 4) area_of[w[3]] = w[0][0];
  }
  for (std::string line; std::getline(jcc, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto w = words(line);
    if (w.size() < 3) continue;
    codeplace p;
    p.code = w[2];
    std::string pref = sj(w[0]), name = sj(w[1]);
    p.area = area_of.count(p.code.substr(0, 2)) ? area_of[p.code.substr(0, 2)] : '0';
    switch (p.code.size()) {
      case 2: p.cls = '8'; break;
      case 3: p.cls = '7'; break;
      case 4: p.cls = '4'; break;
      case 5: p.cls = '6'; break;
      default: p.cls = '5'; break;
    }
    p.reading = reading_of(name);
    p.name = name.compare(0, pref.size(), pref) == 0 ? name : pref + name;
    out.push_back(p);
  }
  return out;
}

std::string fhed_key(const codeplace& p) {
  std::string k;
  k += p.cls;
  k += p.reading;
  k += p.area;
  std::string code = p.code;
  code.resize(6, ' ');
  return k + code;
}

bool codetable_write(const std::string& dir, const std::vector<codeplace>& places, int pernode) {
  std::vector<alljarow> rows;
  std::vector<ndxkey> codes, fhed;
  for (size_t i = 0; i < places.size(); ++i) {
    const codeplace& p = places[i];
    auto n = static_cast<int32_t>(i + 1);
    rows.push_back({p.code, p.name, std::string(1, p.area) + "   "});
    codes.push_back({p.code, n});
    if (p.reading.size() == 2) fhed.push_back({fhed_key(p), n});
  }
  return file_write(dir + "/ALLJA.DAT", allja_image(rows)) &&
         file_write(dir + "/CODE.NDX", ndx_image(codes, {6, pernode, "CODE"})) &&
         file_write(dir + "/FHED.NDX", ndx_image(fhed, {10, pernode, "FHED"}));
}

}  // namespace kob::stationfiles
