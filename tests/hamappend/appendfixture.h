// Test fixture for the HAMLOG append: a realistic HAMLOG database made by the fixture writers, a
// small contest log beside it, and a test machine with the terminal layer.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "hamappend/hamappend.h"
#include "logstore/logline.h"
#include "lookup/hamformat.h"
#include "platform/testing/fakes.h"
#include "stationfiles/hamwrite.h"
#include "support/contact.h"
#include "support/tempdir.h"
#include "term/term.h"
#include "term/windows.h"
#include "term/wayout.h"

namespace kob::testing {

inline constexpr int fixture_mln = 26;

// n earlier QSOs of the operator's station log: calls JA1AAA, JA1AAB, ...
inline std::vector<stationfiles::hamqso> station_log(int n) {
  std::vector<stationfiles::hamqso> v;
  for (int i = 0; i < n; ++i) {
    stationfiles::hamqso q;
    q.call = {'J', 'A', static_cast<char>('1' + i % 9), static_cast<char>('A' + i / 676 % 26),
              static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26)};
    q.freq = stationfiles::hamfreq_band(i % 2 ? "7   " : "14  ");
    q.mode = "CW ";
    q.year = 1990 + i % 30;
    if (i % 3) q.qth = "東京都";
    v.push_back(q);
  }
  return v;
}

// One contest contact as its 202-byte log record.
inline std::string record(std::string_view call, std::string_view band, std::string_view csd,
                          std::string_view qth = "", std::string_view rm = "") {
  logrec r = contact(call, band, "CW", "13M", csd);
  r.set(f_year, "24");
  r.set(f_month, "04");
  r.set(f_day, "27");
  r.set(f_hour, "21");
  r.set(f_minute, "05");
  r.set(f_hisrst, "599");
  r.set(f_myrst, "599");
  r.set(f_sentno, "599010M");
  r.set(f_qth, qth);
  r.set(f_remarks, rm);
  std::string line = logrec_toline(r, fixture_mln);
  line.pop_back();
  return line + "\r\n";
}

// n contest contacts of new stations (JH1AAA, JH1AAB, ...), on 7 and 14 MHz, with QTH and remarks.
inline std::vector<std::string> contest_log(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) {
    std::string call = "JH1" + std::string{static_cast<char>('A' + i / 676 % 26),
                                           static_cast<char>('A' + i / 26 % 26),
                                           static_cast<char>('A' + i % 26)};
    v.push_back(record(call, i % 2 ? "7" : "14", " ", "千葉県", "op=JA1ZZZ"));
  }
  return v;
}

struct appendfixture {
  testmachine tm;
  term t{tm.m};
  tempdir dir;
  cfgdata cfg;
  wayout out;
  hamlink link;
  std::string dbs, dbr;  // the files before the append

  explicit appendfixture(int earlier = 3000, stationfiles::dbsshape shape = {}) {
    cfg.has = dir.path + "HAMLOG.DBS";
    cfg.har = dir.path + "HAMLOG.DBR";
    cfg.han = dir.path + "CALL.NDX";
    cfg.hlt = dir.path + "KOB_LOG.TXT";
    cfg.listtop = 8;
    cfg.ic = {0x41, 0x45, 0x85, 0xE5};
    link.dialog_open = [this](int col, int row, int w, int h, std::string_view title) {
      win_open(t, col, row, w, h, win_dialog_colour, title);
    };
    link.dialog_close = [this] { win_close(t); };
    EXPECT_TRUE(stationfiles::hamlog_write(dir.path, station_log(earlier), shape));
    dbs = dir.read("HAMLOG.DBS");
    dbr = dir.read("HAMLOG.DBR");
  }
  void log(const std::vector<std::string>& records) {
    std::string all;
    for (const std::string& r : records) all += r;
    dir.write("KOB_LOG.TXT", all);
  }
  // Runs the append; the exit status when it ended the run, -1 when it returned.
  int append(hamrm2 mode, std::string_view text = "") {
    try {
      hamlog_append(t, cfg, out, link, mode, cfg.has, cfg.har, cfg.hlt, text, &copied);
    } catch (const leaving& l) {
      return l.status;
    }
    return -1;
  }
  bool copied = false;
};

inline uint32_t le32at(const std::string& s, size_t at) {
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

}  // namespace kob::testing
