// A library opened on first need: found with every function of its table, or refused with why.
#include "platform/lazylib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kob {
namespace {

TEST(lazylib, opens_with_its_whole_table_or_says_what_is_missing) {
  struct row {
    const char* name;
    const char* soname;
    std::initializer_list<const char*> functions;
    bool ok;
    const char* why;  // a part of the reason
  };
  const row rows[] = {
      {"a library with every function", "libm.so.6", {"cos", "sin"}, true, ""},
      {"a library not installed", "libkob-not-there.so.9", {"cos"}, false, "libkob-not-there.so.9"},
      {"a function the library lacks", "libm.so.6", {"cos", "kob_no_such_function"}, false, "kob_no_such_function"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lazylib lib(r.soname, r.functions);
    EXPECT_EQ(lib.load(), r.ok);
    EXPECT_EQ(lib.load(), r.ok) << "the answer stays";
    EXPECT_NE(lib.why().find(r.why), std::string::npos) << lib.why();
    if (r.ok) {
      auto cosine = reinterpret_cast<double (*)(double)>(lib.fn(0));
      EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    }
  }
}

}  // namespace
}  // namespace kob
