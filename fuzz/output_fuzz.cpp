// Fuzz target: the whole log output (sheets, both check lists, the electronic log) from a log
// file of arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "cfg/cfgdata.h"
#include "logstore/logfile.h"
#include "output/logmake.h"
#include "fuzz/fuzzrun.h"
#include "term/term.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string& dir = kobfuzz::workdir("out");
  kobfuzz::logworld w(dir, bytes, size);
  kob::term t(w.tm.m);
  kob::cfgdata& cfg = w.cfg;
  kob::logstore& log = w.log;
  cfg.jal = dir + "J.TXT";
  cfg.jac = dir + "C.TXT";
  cfg.jam = dir + "M.TXT";
  cfg.ken = size % 5 == 0 ? "tokyo" : size % 5 == 1 ? "jlrs" : size % 5 == 2 ? "party" : "B13";
  cfg.lin = size % 3 == 0 ? 66 : 70;
  if (kob::logreread(log, cfg).ok()) {
    kob::outstate st;
    kob::wayout way;
    try {
      st.dest = kob::outdest::files;
      st.ruled = size % 2 ? kob::ruledkind::jis : kob::ruledkind::nec;
      kob::logmake_write(cfg, log, t, st, way, true);
      st.dest = kob::outdest::email;
      kob::logmake_write(cfg, log, t, st, way, false);
    } catch (const kob::leaving&) {
      // A record that cannot be read stops the output with its message, as it should.
    }
  }
  return 0;
}
