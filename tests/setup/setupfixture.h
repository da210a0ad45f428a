// Test helpers for the set-up program: the shipped definition stream and small streams of lines.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "setup/setupdata.h"

namespace kob::testing {

// The stream the build converts from data/setup (the same bytes it appends to kobsetup).
inline std::string shipped_stream_path() { return std::string(KOB_BINARY_DIR) + "/setupdata/KOBSETUP.DAT"; }
inline setupstream shipped_stream() { return setupdata_read({shipped_stream_path(), 0, UINT64_MAX}); }

// A stream made of these lines, ended with CR LF as the shipped one.
inline setupstream stream_of(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return setupdata_parse(bytes);
}

}  // namespace kob::testing

#include <functional>

#include "setup/setupstate.h"
#include "support/keyscript.h"
#include "support/tempdir.h"
#include "term/term.h"

namespace kob::testing {

// One kobsetup run on the test machine: the program directory is a fresh one, the key table is
// in, and keys are the bytes a terminal sends, typed one step at each wait.
struct setupworld {
  testmachine tm;
  term t{tm.m};
  wayout way;
  setupstate s{t, way};
  tempdir dir;
  keyscript script;

  setupworld() {
    tm.keys.keytable(true);
    s.progdir = dir.path;
    s.tpl = setup_template("2003-01-04");
  }
  // Runs f with the steps; the status when the run was ended, -1 when f returned. A script that
  // runs out types CTRL+C (and fails the test); one left over fails it too.
  // each_wait runs at every wait for a key, before the next step is typed.
  int run(std::vector<std::string> steps, const std::function<void()>& f,
          std::function<void()> each_wait = nullptr) {
    std::vector<step> typed;
    for (auto& k : steps) typed.push_back({k, 0, true});
    script.set(std::move(typed));
    script.attach(tm, "the set-up screen", [this] { tm.keys.push("\x03"); }, std::move(each_wait));
    int status = -1;
    try {
      f();
    } catch (const leaving& l) {
      status = l.status;
    }
    EXPECT_EQ(script.next, script.steps.size()) << "keys left over";
    return status;
  }
};

}  // namespace kob::testing
