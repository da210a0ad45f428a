// Fuzz target: the code table with arbitrary bytes as ALLJA.DAT, CODE.NDX or FHED.NDX (the first
// byte chooses), the others made by the writers.
#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "lookup/citysel.h"
#include "lookup/codetab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  kob::stationfiles::codetable_write(run.dir, kobfuzz::fuzz_places());
  const char* names[] = {"ALLJA.DAT", "CODE.NDX", "FHED.NDX"};
  run.write(names[bytes[0] % 3], std::string_view(reinterpret_cast<const char*>(bytes + 1), size - 1));
  kob::codestate& s = run.ls.code;
  kob::alljainit(s, run.ls.ndx, run.cfg, run.tm.m);
  for (const char* code : {"10", "1001", "10002", "01"}) {
    kob::logrec page;
    page.set(kob::f_code, code);
    page.set(kob::f_qth, " ");
    kob::qth_from_code(s, run.ls.ndx, run.tm.env, page);
    if (page.get(kob::f_qth).size() > 28) std::abort();
  }
  for (int32_t n = -1; n < 5; ++n)
    if (kob::allja_name(s, run.tm.env, n).size() > 28) std::abort();
  for (int32_t n : kob::city_records(run.ls.ndx, run.tm.env, s.fhn, "\x82\xc6", '1'))
    if (kob::allja_record(s, run.tm.env, n).size() > 39) std::abort();
  return 0;
}
