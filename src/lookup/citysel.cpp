// The city list and the pick into the page.
#include "lookup/citysel.h"

#include <cstring>

#include "logstore/bandtab.h"
#include "platform/sjis.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/keyin.h"
#include "term/scrollsel.h"
#include "term/sjtext.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr const char* classes = "45678";
constexpr const char* fullwidth_blank = "\x81\x40";  // the full-width blank
constexpr int fhed_keylen = 4;  // class, character, area
constexpr int city_col = 48, city_width = 30;
constexpr const char* city_title = " 市群区選択 ↑↓";
constexpr int city_linew = 29;
constexpr uint8_t marker_bits = 0x05;  // visible and reverse

}  // namespace

std::vector<int32_t> city_records(ndxreader& x, const environment& env, const std::string& fhed,
                                  std::string_view character, char area) {
  std::vector<int32_t> list;
  for (const char* cls = classes; *cls && static_cast<int>(list.size()) < citysel_max; ++cls) {
    if (ndx_open(x, env, fhed) != 0) continue;
    std::string key;
    key += *cls;
    key.append(character.substr(0, 2));
    key.resize(3, ' ');
    key += area;
    ndx_setkey(x, key);
    while (static_cast<int>(list.size()) < citysel_max) {
      ndxresult r = ndx_next(x);
      if (r.recno <= 0 || r.text.size() < fhed_keylen ||
          std::memcmp(r.text.data(), key.data(), fhed_keylen) != 0)
        break;
      list.push_back(r.recno);
    }
    ndx_close(x);
    if (!list.empty() && list.back() != 0 && static_cast<int>(list.size()) < citysel_max)
      list.push_back(0);
  }
  // The separator closing the last class ends the list; a list cut at 100 keeps its last place.
  if (!list.empty() && list.back() == 0) list.pop_back();
  return list;
}

std::string citysel(codestate& s, ndxreader& x, const cfgdata& c, term& t, const cityui& ui,
                    char area) {
  machine& m = t.m;
  cursor_show(m, true);
  fep_on(t);
  std::string ch;
  int k = getkey(t);
  if (sj_islead(static_cast<uint8_t>(k))) {
    ch += static_cast<char>(k);
    ch += static_cast<char>(getkey(t));
  } else {
    // A special key comes as FS and its letter: the letter is part of the same key.
    if (k == key::fs) getkey(t);
    ch = fullwidth_blank;
  }
  fep_off(t);
  cursor_show(m, false);
  putstr_at(m, -1, -1, ch, static_cast<uint8_t>(c.ic[2] | marker_bits));

  std::vector<int32_t> list = city_records(x, m.env, s.fhn, ch, area);
  if (list.empty()) return {};
  ui.open(city_col, c.codetop - 1, city_width, c.codeh, city_title);
  std::vector<std::string> entries;
  entries.reserve(list.size());
  for (int32_t n : list) {
    std::string e = n > 0 ? allja_record(s, m.env, n) : std::string();
    if (e.empty()) {
      e.assign(cityentry_len, ' ');
    } else {
      e.erase(0, 1);  // the deletion byte
    }
    e.resize(cityentry_len, ' ');
    entries.push_back(e);
  }
  const char esc[] = {static_cast<char>(key::esc), '\0'};
  scrollsel_reset(t);
  scrollsel_keys(t, esc, "", "", "");
  scrollsel_keyfn(t, [&ui](term& tt, int key) {
    if (key == scroll_fskey + fskey::help) {
      if (ui.help) ui.help(helpno::lists);
      return 0;
    }
    return scroll_defaultkeys(tt, key);
  });
  auto line = [&entries](int i) {
    return sj_left(" " + rtrimmed(entries[i].substr(alljarec::codew, alljarec::namew)), city_linew);
  };
  int item = scrollsel(t, line, 0, 0, static_cast<int>(entries.size()) - 1, [&ui] {
    if (ui.idle) ui.idle();
    return 0;
  });
  scrollsel_reset(t);
  ui.close();
  if (item < 0 || item >= static_cast<int>(entries.size())) return {};
  return entries[item];
}

void citypick(codestate& s, ndxreader& x, const cfgdata& c, term& t, const cityui& ui,
              logrec& page, int col, int row) {
  char area = call_area(page.get(f_call), page.get(f_portable));
  if (area == 0) return;
  putstr_at(t.m, col - 1, row, "【　】", static_cast<uint8_t>(c.ic[2] | marker_bits));
  cursor_set(t.m, col + 1, row);
  if (ui.keyline) ui.keyline(true);
  std::string e = citysel(s, x, c, t, ui, area);
  if (!e.empty() && e[0] != ' ') {
    page.set(f_code, padcopy(e.substr(0, alljarec::codew), alljarec::codew));
    page.set(f_qth, e.substr(alljarec::codew, alljarec::namew));
  }
  if (ui.keyline) ui.keyline(false);
}

}  // namespace kob
