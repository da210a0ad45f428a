// Fuzz target: the HAMLOG append with arbitrary bytes as HAMLOG.DBS or HAMLOG.DBR (the first byte
// chooses), the other made by the writers: open, append two QSOs, close. A file taken for
// appending must end exactly where its header says, with the end byte.
#include <fcntl.h>

#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "hamappend/hamdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  kob::stationfiles::hamlog_write(run.dir, kobfuzz::fuzz_qsos());
  bool text = bytes[0] & 1;
  run.write(text ? "HAMLOG.DBR" : "HAMLOG.DBS",
            std::string_view(reinterpret_cast<const char*>(bytes + 1), size - 1));
  kob::hamdb db;
  if (kob::hamdb_open(db, run.cfg.has, run.cfg.har) != 0) return 0;
  std::string line(200, ' ');
  line.replace(0, 6, "JH1NEW");
  line.replace(64, 6, "QTH");
  kob::hamconv c = kob::hamconv_from_line(line, kob::hamrm2::contest, "");
  for (int i = 0; i < 2; ++i)
    if (kob::hamdb_append(db, c) != 0) return 0;
  uint32_t count = db.dbs.hdr.count;
  uint64_t end = db.dbs.hdr.hdrsize + uint64_t(count) * db.dbs.hdr.recsize;
  if (kob::hamdb_close(db, {2026, 12, 20}) != 0) std::abort();
  kob::filefd f = kob::file_open(run.cfg.has, O_RDONLY);
  if (kob::file_size(f.get()) != static_cast<off_t>(end + 1)) std::abort();
  return 0;
}
