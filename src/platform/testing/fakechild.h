// A child runner that records each command it is asked to run and runs none.
#pragma once
#include <string>
#include <vector>

#include "platform/childrun.h"

namespace kob {

struct fakechild : childrunner {
  std::vector<std::vector<std::string>> ran;
  int run(const std::vector<std::string>& argv, bool) override {
    ran.push_back(argv);
    return 0;
  }
};

}  // namespace kob
