// Fuzz target: the list file of valid multipliers, and the rule values and numbers checked against it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "cfg/rules.h"
#include "cfg/ruleslist.h"

namespace {

using kobfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  kob::exchrules r;
  r.kinds = kob::ml_file | kob::ml_pref | kob::ml_jcc | kob::ml_jcg;
  r.suffixes = "PLMH";
  kob::rules_parselist(r, text);
  check(std::is_sorted(r.listed.begin(), r.listed.end()));
  for (const std::string& m : r.listed) check(!m.empty() && m.size() <= 8);
  for (const std::string& m : r.listed) check(kob::exch_check(r, m + "M").ok);

  // Pieces of the bytes as received numbers, as MLT=, NSH= and PRD= values.
  for (size_t at = 0; at < size && at < 256; at += 7) {
    std::string_view piece = text.substr(at, 12);
    kob::exchverdict v = kob::exch_check(r, piece);
    check(v.ok == v.why.empty());
    kob::exchrules w;
    kob::rules_setmlt(w, piece);
    w.shape = std::string(text.substr(at, 20));
    kob::exch_check(w, piece);
    kob::contestrules c;
    if (kob::rules_setprd(c, text.substr(at, 80))) {
      for (size_t i = 0; i < c.period.size(); ++i) {
        check(c.period[i].start < c.period[i].end);
        check(i == 0 || c.period[i - 1].end <= c.period[i].start);
      }
      kob::period_text(c, 14000000);
    }
    kob::rules_addctg(c, piece);
  }
  return 0;
}
