// A log file in a fresh directory with helpers to fill it, and a log store alone to test on it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cfg/cfgdata.h"
#include "logstore/logfile.h"
#include "logstore/logstore.h"
#include "platform/testing/fakes.h"
#include "support/contact.h"

namespace kob::testing {

// The log file of the settings and log store given, in a fresh directory, in the default layout.
struct logfiles {
  cfgdata& logcfg;
  logstore& store;
  std::string dir;

  logfiles(cfgdata& c, logstore& l) : logcfg(c), store(l) {
    char name[] = "/tmp/kobXXXXXX";
    dir = mkdtemp(name);
    c.hlt = dir + "/L.TXT";
    // The worked-before area of the default layout: rows 12 to 15.
    c.hcp = static_cast<int16_t>(c.nop + 5);
    c.hch = static_cast<int16_t>(c.hap - c.hcp);
    l.dupetable.assign(c.lsz + 1, dupeentry{});
    l.work.assign(c.lsz + 1, dupeentry{});
  }
  ~logfiles() { std::filesystem::remove_all(dir); }
  logfiles(const logfiles&) = delete;
  logfiles& operator=(const logfiles&) = delete;

  std::string filebytes() const {
    std::ifstream in(logcfg.hlt, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writefile(std::string_view bytes) const {
    std::ofstream out(logcfg.hlt, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A committed contact: the count is raised first, as the entry loop does.
  logrec qso(std::string_view call, std::string_view freq, std::string_view mode,
             std::string_view rcvd = "1301M", std::string_view csd = "C") {
    logrec r = testing::contact(call, freq, mode, rcvd, csd);
    r.set(f_year, "26");
    r.set(f_hisrst, "59");
    r.set(f_myrst, "59");
    return r;
  }
  logstatus append(std::string_view call, std::string_view freq, std::string_view mode,
                   std::string_view rcvd = "1301M", std::string_view csd = "C") {
    logrec r = qso(call, freq, mode, rcvd, csd);
    ++store.logcount;
    return logappend(store, logcfg, r);
  }
  // The same for a contact that must be written.
  void add(std::string_view call, std::string_view freq, std::string_view mode,
           std::string_view rcvd = "1301M", std::string_view csd = "C") {
    logstatus s = append(call, freq, mode, rcvd, csd);
    EXPECT_TRUE(s.ok()) << s.error;
  }
};

// A machine, settings and a log store, nothing else of the logger.
struct logstate {
  testmachine tm;
  cfgdata cfg;
  logstore log{tm.env};
};

struct logfixture : ::testing::Test, logstate, logfiles {
  logfixture() : logfiles(cfg, log) {}

  // The message of an operation that failed; empty when it did not.
  template <class F>
  std::string stops(F&& f) {
    logstatus s = f();
    return s.ok() ? std::string() : std::string(s.error);
  }
};

}  // namespace kob::testing
