// Test fixture for the window layer: a fresh machine and terminal state; a key script that runs
// dry fails the test instead of waiting for ever.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/sjis.h"
#include "platform/testing/fakes.h"
#include "term/term.h"

namespace kob::testing {

struct keysranout : std::runtime_error {
  keysranout() : std::runtime_error("the key script ran out") {}
};

struct termfixture {
  testmachine tm;
  term t{tm.m};
  long empties = 0;
  termfixture() {
    tm.keys.on_empty = [this] {
      if (++empties > 200000) throw keysranout();
    };
  }
  std::string trimmed(int r) const {
    std::string s = tm.row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Cells c1..c2 of row r as UTF-8, trailing blanks removed.
  std::string span(int r, int c1, int c2) const {
    std::string s;
    for (int c = c1; c <= c2; ++c) {
      const cell& x = tm.m.scr.at(c, r);
      if (x.part == half::right) continue;
      s += sjis_cell_utf8(x.code, x.part == half::left);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace kob::testing
