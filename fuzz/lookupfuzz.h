// Shared by the fuzz targets of the station lookup: a directory of files made by the writers, one
// of them replaced by the fuzzer's bytes, and a configuration naming them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "fuzz/fuzzrun.h"
#include "lookup/lookupstate.h"
#include "stationfiles/codelist.h"
#include "stationfiles/hamwrite.h"
#include "stationfiles/listwrite.h"

namespace kobfuzz {

struct lookuprun {
  kob::testing::testmachine& tm = machine();
  kob::cfgdata cfg;
  kob::lookupstate ls;
  std::string dir = freshdir("lookup");

  lookuprun() {
    cfg.has = dir + "HAMLOG.DBS";
    cfg.har = dir + "HAMLOG.DBR";
    cfg.han = dir + "CALL.NDX";
    cfg.ajd = dir + "ALLJA.DAT";
    cfg.cdn = dir + "CODE.NDX";
    cfg.fhn = dir + "FHED.NDX";
    cfg.hap = 16;
    cfg.uzp = 22;
    for (int n = 0; n < kob::cfg_lists; ++n) {
      cfg.uz[n] = "#";
      cfg.emt[n] = "#";
      cfg.id[n] = dir + "KOB_UZ0" + std::to_string(n) + ".IDX";
    }
  }
  void write(const std::string& name, std::string_view bytes) const {
    kob::stationfiles::file_write(dir + name, bytes);
  }
};

// A few QSOs with texts, for the database around a fuzzed file.
inline std::vector<kob::stationfiles::hamqso> fuzz_qsos() {
  std::vector<kob::stationfiles::hamqso> q(3);
  const char* calls[] = {"JA1ABC", "JA3AAA", "JA1ABC"};
  for (int i = 0; i < 3; ++i) {
    q[i].call = calls[i];
    q[i].freq = kob::stationfiles::hamfreq_band("7   ");
    q[i].mode = "CW ";
    q[i].qth = "QTH";
  }
  return q;
}

// A small code table: a few places with readings, as ALLJA.DAT, CODE.NDX and FHED.NDX.
inline std::vector<kob::stationfiles::codeplace> fuzz_places() {
  return {{"10", "TOKYO", '1', '8', "\x82\xc6"},
          {"1001", "CITY", '1', '4', "\x82\xc6"},
          {"10002", "COUNTY", '1', '6', "\x82\xc6"}};
}

}  // namespace kobfuzz
