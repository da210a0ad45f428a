// Test fixture for the station lookup: a test machine, a directory of files made by the writers in
// tools/stationfiles, and a configuration naming them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "cfg/cfgdata.h"
#include "lookup/lookupstate.h"
#include "platform/testing/fakes.h"
#include "stationfiles/codelist.h"
#include "stationfiles/hamwrite.h"
#include "stationfiles/listwrite.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob::testing {

struct lookupfixture {
  testmachine tm;
  tempdir dir;
  cfgdata cfg;
  lookupstate ls;

  lookupfixture() {
    cfg.has = dir.path + "HAMLOG.DBS";
    cfg.har = dir.path + "HAMLOG.DBR";
    cfg.han = dir.path + "CALL.NDX";
    cfg.ajd = dir.path + "ALLJA.DAT";
    cfg.cdn = dir.path + "CODE.NDX";
    cfg.fhn = dir.path + "FHED.NDX";
    cfg.hap = 16;
    cfg.uzp = 20;
    for (int n = 0; n < cfg_lists; ++n) {
      cfg.uz[n] = "#";
      cfg.emt[n] = "#";
      cfg.id[n] = dir.path + "KOB_UZ0" + std::to_string(n) + ".IDX";
    }
  }
  // What the console shows of the loading lines, as UTF-8, from row first to row last.
  std::string console(int first = 0, int last = 24) const { return tm.rows(first, last); }
};

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A QSO of the fixtures: call, band text, and a QTH unless qth is empty.
inline stationfiles::hamqso qso(std::string call, std::string band = "7   ", std::string qth = "",
                                std::string name = "") {
  stationfiles::hamqso q;
  q.call = std::move(call);
  q.freq = stationfiles::hamfreq_band(band);
  q.mode = "CW ";
  q.qth = std::move(qth);
  q.name = std::move(name);
  return q;
}

}  // namespace kob::testing
