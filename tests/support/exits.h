// Test helper: a fresh logger context, and the way out a test catches to see how a run ended.
#pragma once
#include <memory>
#include <string>

#include "entry/kobctx.h"
#include "platform/testing/fakes.h"

namespace kob::testing {

// What fatal() throws on its way to main; a test catches it where main would.
using exited = leaving;

// A fresh test machine and logger context.
struct testkob {
  testmachine tm;
  kobctx k{tm.m};
};

}  // namespace kob::testing
