// Test fixture for the configuration reader: a fresh logger context and a directory for files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/cfgread.h"
#include "support/exits.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob::testing {

// A fresh logger context and a directory; usable alone inside a table of cases.
struct cfgworld {
  testkob t;
  tempdir dir;
  cfgdata& cfg = t.k.cfg;
  logrec& defaults = t.k.pages[kobctx::defaults_page];

  // Writes the bytes as a file and reads it as a configuration file.
  int read(std::string_view bytes, std::string_view name = "T.CFG") {
    return cfg_read(t.k, dir.write(name, bytes), defaults);
  }
  // Screen rows first..last as UTF-8, trailing blanks dropped, joined with "|".
  std::string screen(int first, int last) const {
    std::string out;
    for (int r = first; r <= last; ++r) {
      std::string row = t.tm.row(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out += (r == first ? "" : "|") + row;
    }
    return out;
  }
};

struct cfgfixture : ::testing::Test, cfgworld {};

}  // namespace kob::testing
