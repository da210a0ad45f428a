// Fuzz target: the rebuild of CALL.NDX with arbitrary bytes as HAMLOG.DBS or as the existing
// CALL.NDX (the first byte chooses), the other made by the writers. HAMLOG.DBS never changes; a
// refused or failed rebuild leaves the old index as it was; a new index holds every record.
#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "hamappend/hamreindex.h"
#include "lookup/ndx.h"

namespace {

std::string read(const std::string& path) { return kob::stationfiles::file_read(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  kob::stationfiles::hamlog_write(run.dir, kobfuzz::fuzz_qsos());
  bool index = bytes[0] & 1;
  run.write(index ? "CALL.NDX" : "HAMLOG.DBS", std::string_view(reinterpret_cast<const char*>(bytes + 1), size - 1));
  const std::string dbs = read(run.cfg.has), ndx = read(run.cfg.han);
  kob::reindexresult r = kob::ham_reindex(run.tm.env, run.cfg.has, run.cfg.han, 0);
  if (read(run.cfg.has) != dbs) std::abort();
  if (!r.ok) {
    if (read(run.cfg.han) != ndx) std::abort();
    return 0;
  }
  if (read(run.dir + "CALL.BKN") != ndx) std::abort();
  kob::ndxreader x;
  if (kob::ndx_open(x, run.tm.env, run.cfg.han) != 0) std::abort();
  uint32_t found = 0;
  while (kob::ndx_next(x).recno > 0) ++found;
  if (found != r.count) std::abort();
  return 0;
}
