// A logger context with a small contest log in a fresh directory, and F19 run with typed choices.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "cfg/cfgread.h"
#include "logger/framelinks.h"
#include "logstore/logfixture.h"
#include "logstore/logline.h"
#include "logstore/peers.h"
#include "net/netline.h"
#include "output/logmake.h"
#include "platform/testing/fileprinter.h"
#include "support/exits.h"
#include "support/text.h"

namespace kob::testing {

// A made file against its reviewed copy in tests/output/golden; KOB_GOLDEN=1 writes the copies
// afresh (review them by eye before committing them).
inline void golden(std::string_view name, const std::string& got) {
  std::string path = std::string(KOB_SOURCE_DIR) + "/tests/output/golden/" + std::string(name);
  if (std::getenv("KOB_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string want((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(want.empty()) << "no golden file " << name;
  EXPECT_TRUE(got == want) << name << " differs:\n" << show(got);
}

struct contactrow {
  const char* call;
  const char* portable;
  const char* date;  // "MMDDHHMM"
  const char* freq;
  const char* mode;
  const char* sent;
  const char* rcvd;
  const char* remarks;
  const char* csd;
};

// Twelve contacts over 7, 14 and 21 MHz and one on no band: dupes, an "S" and a "D" record, a
// portable station, operators named in the remarks.
inline constexpr contactrow small_log[] = {
    {"JA1AAA", "", "12200001", "7", "CW", "59913M", "13M", "op=JH1OPA first", "C"},
    {"JA2BBB", "", "12200003", "7", "CW", "59913M", "20M", "", "C"},
    {"JA1AAA", "", "12200007", "7", "CW", "59913M", "13M", "", "C"},
    {"JA3CCC", "1", "12200110", "14", "SSB", "5913M", "13P", "op=JH1OPB", "C"},
    {"JA1AAA", "", "12200112", "14", "SSB", "5913M", "13M", "", "C"},
    {"JA4DDD", "", "12200115", "14", "SSB", "5913M", "13H", "", "C"},
    {"JA5EEE", "", "12200201", "21", "CW", "59913M", "36M", "", "C"},
    {"JA5EEE", "", "12200202", "21", "CW", "59913M", "36M", "", "C"},
    {"JA6FFF", "", "12200203", "21", "SSB", "5913M", "40P", "", "S"},
    {"JA7GGG", "", "12200204", "21", "SSB", "5913M", "02M", "", "D"},
    {"JA8HHH", "", "12200205", "7", "SSB", "5913M", "01M", "", "C"},
    {"JA9III", "", "12200206", "6", "SSB", "5913M", "27M", "", "C"},
};

struct outworld : testkob, logfiles {
  fileprinter printers;
  std::string out;  // the directory of the output files, with "/"
  std::string station;  // this logger's station name in a multi-operator entry
  std::vector<std::string> prompts;  // the screen at each prompt F19 opened, as UTF-8

  outworld() : logfiles(k.cfg, k.log) {
    out = dir + "/";
    cfg_layout(k.cfg);
    k.cfg.mmd = 4;
    k.cfg.ccc = 2;
    k.cfg.cwf = 1;
    k.cfg.mln = 11;
    k.cfg.cal = "ＪＡ１ＺＺＺ";
    k.cfg.cst = "ＡＬＬ　ＪＡ";
    k.cfg.nen = "２０２６";
    k.cfg.jal = out + "JARL_LOG.TXT";
    k.cfg.jac = out + "CALL_CHK.TXT";
    k.cfg.jam = out + "MULT_CHK.TXT";
    printers.queuefile = out + "printer.bin";
    k.out.prt.ports = &printers;
  }

  logrec record_of(const contactrow& c) {
    logrec r = qso(c.call, c.freq, c.mode, c.rcvd, c.csd);
    std::string d = c.date;
    r.set(f_portable, c.portable);
    r.set(f_month, d.substr(0, 2));
    r.set(f_day, d.substr(2, 2));
    r.set(f_hour, d.substr(4, 2));
    r.set(f_minute, d.substr(6, 2));
    bool cw = std::string(c.mode) == "CW";
    r.set(f_hisrst, cw ? "599" : "59");
    r.set(f_myrst, cw ? "599" : "59");
    r.set(f_sentno, std::string(c.sent).substr(cw ? 3 : 2));
    r.set(f_remarks, c.remarks);
    return r;
  }
  void add_contact(const contactrow& c) { add_record(record_of(c)); }
  // The record at the log's end, as a commit writes it.
  void add_record(logrec r) {
    ++k.log.logcount;
    logstatus s = logappend(k.log, k.cfg, r);
    ASSERT_TRUE(s.ok()) << s.error;
  }
  // A record of another station of a multi-operator entry, as the link takes it in.
  void add_peer(std::string_view station, int recno, const contactrow& c) {
    logrec r = record_of(c);
    std::string line = logrec_toline(r, k.cfg.mln).substr(0, net_line_cols);
    EXPECT_EQ(peer_put(k.log, k.cfg, station, recno, line), peerput::added);
  }
  void add_small_log() {
    for (const contactrow& c : small_log) add_contact(c);
  }
  // KOBEMAIL.CFG's items that the JARL requires, filled in: the electronic log can be sent.
  void fill_kobemail() {
    k.cfg.email[e_cc] = "XMA";
    k.cfg.email[e_ad] = "東京都港区芝1-1";
    k.cfg.email[e_sm] = "見本 太郎";
    k.cfg.email[e_em] = "ja1zzz@example.jp";
    k.cfg.email[e_pm] = "100W";
    k.cfg.email[e_cy] = "見本 太郎";
  }

  // F19 with one key typed at each prompt as it opens; the exit message when the run stopped,
  // else empty. A prompt that never comes ends the test instead of waiting for ever.
  std::string f19(std::vector<std::string> answers) {
    size_t next = 0;
    bool answered = false;
    tm.keys.on_empty = [&, answers] {
      if (tm.keys.empty_polls() > 200000) throw std::runtime_error("F19 waits for a key");
      if (k.t.win.stack.empty()) {
        answered = false;
      } else if (!answered && next < answers.size()) {
        prompts.push_back(tm.rows(0, 24));
        tm.keys.type(answers[next++]);
        answered = true;
      }
    };
    prompts.clear();
    outlink link = frame_outlink(k);
    link.station = station;
    try {
      logmake(k.cfg, k.log, k.t, k.out, link, k.way);
    } catch (const leaving& e) {
      EXPECT_EQ(e.status, 1);
      return k.way.message;
    }
    return {};
  }
  std::string file(std::string_view name) const {
    std::ifstream in(out + std::string(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(std::string_view name) const { return std::filesystem::exists(out + std::string(name)); }
};

}  // namespace kob::testing
