// Test helper: keys fed one step at each wait of the program, with the shift keys held for it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/fakes.h"

namespace kob::testing {

// Keys typed together while the given shift keys are held.
struct step {
  std::string keys;
  unsigned shift = 0;
  bool terminal = false;  // keys are the bytes a terminal sends, read through the key decoder
};

// Each empty key poll types the next step. Once the steps are spent the test fails, and `spent`
// types what ends the screen under test, so a wrong script never waits for ever.
struct keyscript {
  std::vector<step> steps;
  size_t next = 0;

  void attach(testmachine& tm, std::string what, std::function<void()> spent,
              std::function<void()> each_wait = nullptr) {
    tm.keys.on_empty = [this, &tm, what = std::move(what), spent = std::move(spent),
                        each_wait = std::move(each_wait)] {
      if (each_wait) each_wait();
      if (next < steps.size()) {
        tm.keys.set_shift(steps[next].shift);
        if (steps[next].terminal) tm.keys.type(steps[next].keys);
        else tm.keys.push(steps[next].keys);
        ++next;
        return;
      }
      tm.keys.set_shift(0);
      ADD_FAILURE() << what << " still waits after the script";
      spent();
    };
  }
  void set(std::vector<step> s) {
    steps = std::move(s);
    next = 0;
  }
};

}  // namespace kob::testing
