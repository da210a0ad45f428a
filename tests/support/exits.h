// Test helper: a logger context whose exit path throws, so a test can see how a run ended.
#pragma once
#include <memory>
#include <string>

#include "frame/kobctx.h"
#include "platform/testing/fakes.h"

namespace kob::testing {

struct exited {
  int status;
};

// A fresh test machine and logger context; fatal() and kob_exit() throw exited.
struct testkob {
  testmachine tm;
  kobctx k{tm.m};
  testkob() {
    k.leave = [](int status) { throw exited{status}; };
  }
};

}  // namespace kob::testing
