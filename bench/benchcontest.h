// Shared by the output and export benchmarks: a logger context with a log of 4000 contacts on the
// 16 bands, CW and phone, one in forty a dupe, in a directory of its own.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "entry/kobctx.h"
#include "logstore/logfile.h"
#include "platform/testing/fakes.h"

namespace kob::bench {

inline constexpr int records = 4000;
inline const char* const bands[] = {"1.9", "3.5", "3.8", "7", "10", "14", "18", "21",
                                    "24", "28", "50", "144", "430", "1200", "2400", "5600"};

struct contest {
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir;

  // each may add fields to contact i (its call given) before it is logged.
  explicit contest(const std::function<void(int i, const std::string& call, logrec& r)>& each = {}) {
    char name[] = "/tmp/kobbenchXXXXXX";
    dir = mkdtemp(name);
    k.cfg.hlt = dir + "/L.TXT";
    k.cfg.mmd = 4;
    k.cfg.ccc = 2;
    k.cfg.cwf = 1;
    k.cfg.cal = "ＪＡ１ＺＺＺ";
    k.log.dupetable.assign(records + 1, dupeentry{});
    k.log.work.assign(records + 1, dupeentry{});
    for (int i = 0; i < records; ++i) {
      int station = i % 40 == 39 ? i - 1 : i;
      logrec r;
      for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
      std::string c = "JA0AAA";
      c[2] = static_cast<char>('0' + station % 10);
      c[3] = static_cast<char>('A' + station / 10 % 26);
      c[4] = static_cast<char>('A' + station / 260 % 26);
      r.set(f_call, c);
      r.set(f_freq, bands[station % 16]);
      r.set(f_mode, station % 3 == 0 ? "CW" : "SSB");
      r.set(f_year, "26");
      r.set(f_month, "12");
      r.set(f_day, "20");
      r.set(f_hour, "12");
      r.set(f_minute, "34");
      r.set(f_hisrst, "599");
      r.set(f_myrst, "599");
      r.set(f_sentno, "13M");
      r.set(f_rcvdno, std::to_string(1 + station % 47) + "M");
      r.set(f_csd, "C");
      if (each) each(i, c, r);
      ++k.log.logcount;
      if (!logappend(k.log, k.cfg, r).ok()) std::abort();
    }
  }
  ~contest() { std::filesystem::remove_all(dir); }
  contest(const contest&) = delete;
  contest& operator=(const contest&) = delete;
};

}  // namespace kob::bench
