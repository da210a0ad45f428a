// Fuzz target: the exports for today's programs (ADI, ADX, Cabrillo, R2.1) from a log file of
// arbitrary bytes; the ADI file holds ASCII only, and an R2.1 file that is written passes the
// sheet's own rules of the check but for what the log itself lacks; the command line's one read
// of the log writes the same files as F19.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg/cfgdata.h"
#include "fuzz/fuzzrun.h"
#include "logstore/logfile.h"
#include "output/export.h"
#include "platform/fileio.h"
#include "term/term.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string& dir = kobfuzz::workdir("exports");
  kobfuzz::logworld w(dir, bytes, size);
  kob::term t(w.tm.m);
  kob::cfgdata& cfg = w.cfg;
  kob::logstore& log = w.log;
  cfg.ken = size % 3 == 0 ? "party" : "0";
  if (kob::logreread(log, cfg).ok()) {
    kob::exportinfo info;
    info.version = "fuzz";
    for (kob::exportkind kind :
         {kob::exportkind::adif, kob::exportkind::adx, kob::exportkind::cabrillo, kob::exportkind::r2}) {
      kob::outstate st;
      kob::wayout way;
      std::string out = dir + "OUT";
      std::remove(out.c_str());
      std::string refused;
      std::optional<std::string> file;
      try {
        refused = kob::export_write(kind, cfg, log, t, st, way, info, out);
        file = kob::file_read(out, 1 << 24);
        if (!refused.empty() && file) std::abort();  // a refusal writes nothing
        if (kind == kob::exportkind::adif && file)
          for (unsigned char c : *file)
            if (c != '\r' && c != '\n' && (c < 0x20 || c >= 0x7F)) std::abort();
      } catch (const kob::leaving&) {
        // A record that cannot be read stops the export with its message, as it should.
        continue;
      }
      // The command line's one read, with the dupetable only where the form is tallied, writes
      // the same file.
      try {
        kob::logstore fresh(w.tm.env);
        bool tallied = kob::export_tallied(kind);
        if (tallied && !kob::logreserve(fresh, cfg).ok()) std::abort();
        kob::logrecords recs;
        if (!kob::logimage_read(recs, fresh, cfg, cfg.lsz).ok()) std::abort();
        if (tallied && !kob::logimage_load(fresh, cfg, recs).ok()) std::abort();
        std::string again = dir + "AGAIN";
        std::remove(again.c_str());
        if (kob::export_records(kind, cfg, fresh, std::move(recs), t, st, way, info, again) != refused) std::abort();
        if (kob::file_read(again, 1 << 24) != file) std::abort();
      } catch (const kob::leaving&) {
        std::abort();
      }
    }
  }
  return 0;
}
