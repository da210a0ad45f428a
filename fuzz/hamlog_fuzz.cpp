// Fuzz target: the HAMLOG lookup with arbitrary bytes as HAMLOG.DBS, HAMLOG.DBR or CALL.NDX (the
// first byte chooses), the other two made by the writers.
#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "lookup/hamlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  kob::stationfiles::hamlog_write(run.dir, kobfuzz::fuzz_qsos());
  const char* names[] = {"HAMLOG.DBS", "HAMLOG.DBR", "CALL.NDX"};
  run.write(names[bytes[0] % 3], std::string_view(reinterpret_cast<const char*>(bytes + 1), size - 1));
  kob::hamlog_init(run.ls.ham, run.ls.ndx, run.cfg, run.tm.m);
  for (const char* call : {"JA1ABC", "JA3AAA", "ZZ9ZZZ"}) {
    kob::logrec page;
    page.set(kob::f_call, call);
    int n = kob::hamlog_lookup(run.ls.ham, run.ls.ndx, run.cfg, run.tm.m, page);
    if (n > kob::hamlog_maxmatches) std::abort();
  }
  for (int32_t n = 0; n < 5; ++n)
    if (kob::hamlog_line(run.ls.ham, n).size() > 80) std::abort();
  return 0;
}
