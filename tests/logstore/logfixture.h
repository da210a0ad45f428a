// A logger context with its log file in a fresh directory, and helpers to fill the log.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/kobctx.h"
#include "logstore/logfile.h"
#include "support/contact.h"
#include "support/exits.h"

namespace kob::testing {

struct logfixture : ::testing::Test {
  testkob tk;
  kobctx& k = tk.k;
  testmachine& tm = tk.tm;
  std::string dir;

  logfixture() {
    char name[] = "/tmp/kobXXXXXX";
    dir = mkdtemp(name);
    k.cfg.hlt = dir + "/L.TXT";
    // The worked-before area of the default layout: rows 12 to 15.
    k.cfg.hcp = static_cast<int16_t>(k.cfg.nop + 5);
    k.cfg.hch = static_cast<int16_t>(k.cfg.hap - k.cfg.hcp);
    k.log.dupetable.assign(k.cfg.lsz + 1, dupeentry{});
    k.log.work.assign(k.cfg.lsz + 1, dupeentry{});
  }
  ~logfixture() override { std::filesystem::remove_all(dir); }

  std::string filebytes() const {
    std::ifstream in(k.cfg.hlt, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writefile(std::string_view bytes) const {
    std::ofstream out(k.cfg.hlt, std::ios::binary | std::ios::trunc);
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
  void add(std::string_view call, std::string_view freq, std::string_view mode,
           std::string_view rcvd = "1301M", std::string_view csd = "C") {
    logrec r = qso(call, freq, mode, rcvd, csd);
    ++k.log.logcount;
    logappend(k, r);
  }

  // The exit message of a run that must stop; empty when it did not.
  template <class F>
  std::string stops(F&& f) {
    try {
      f();
    } catch (const exited& e) {
      EXPECT_EQ(e.status, 1);
      return k.way.message;
    }
    return {};
  }
};

}  // namespace kob::testing
