// Test fixture for the configuration reader: a fresh machine and settings and a directory for files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cfg/cfgread.h"
#include "platform/testing/fakes.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob::testing {

// Screen rows first..last as UTF-8, trailing blanks dropped, joined with "|".
inline std::string screenrows(const testmachine& tm, int first, int last) {
  std::string out;
  for (int r = first; r <= last; ++r) {
    std::string row = tm.row(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += (r == first ? "" : "|") + row;
  }
  return out;
}

// A fresh machine, settings and defaults entry and a directory; usable alone inside a table of cases.
struct cfgworld {
  testmachine tm;
  tempdir dir;
  cfgdata cfg;
  logrec defaults{};

  // Writes the bytes as a file and reads it as a configuration file.
  int read(std::string_view bytes, std::string_view name = "T.CFG") {
    return cfg_read(cfg, tm.m, dir.write(name, bytes), defaults);
  }
  std::string screen(int first, int last) const { return screenrows(tm, first, last); }
};

struct cfgfixture : ::testing::Test, cfgworld {};

}  // namespace kob::testing
