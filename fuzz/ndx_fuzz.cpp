// Fuzz target: the B-tree index reader on arbitrary bytes as an index file.
#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "lookup/citysel.h"
#include "lookup/ndx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  kobfuzz::lookuprun run;
  run.write("T.NDX", std::string_view(reinterpret_cast<const char*>(bytes), size));
  std::string path = run.dir + "T.NDX";
  kob::ndxreader& x = run.ls.ndx;
  if (kob::ndx_open(x, run.tm.env, path) == 0) {
    for (int i = 0; i < 300; ++i) {
      kob::ndxresult r = kob::ndx_next(x);
      if (r.recno > 0 && r.text.size() != x.keylen) std::abort();
      if (r.recno <= 0) break;
    }
    if (x.level > kob::ndx_levels) std::abort();
  }
  std::vector<int32_t> found;
  if (kob::ndx_open(x, run.tm.env, path) == 0) kob::ndx_find(x, "JA1ABC", found, 100);
  if (found.size() > 100) std::abort();
  if (kob::ndx_open(x, run.tm.env, path) == 0) kob::ndx_get(x, "10    ");
  kob::ndx_close(x);
  auto list = kob::city_records(x, run.tm.env, path, "\x82\xa0", '1');
  if (list.size() > kob::citysel_max) std::abort();
  return 0;
}
