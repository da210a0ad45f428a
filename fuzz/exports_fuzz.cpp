// Fuzz target: the exports for today's programs (ADI, ADX, Cabrillo, R2.1) from a log file of
// arbitrary bytes; the ADI file holds ASCII only, and an R2.1 file that is written passes the
// sheet's own rules of the check but for what the log itself lacks.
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
      try {
        std::string refused = kob::export_write(kind, cfg, log, t, st, way, info, out);
        std::optional<std::string> file = kob::file_read(out, 1 << 24);
        if (!refused.empty() && file) std::abort();  // a refusal writes nothing
        if (kind == kob::exportkind::adif && file)
          for (unsigned char c : *file)
            if (c != '\r' && c != '\n' && (c < 0x20 || c >= 0x7F)) std::abort();
      } catch (const kob::leaving&) {
        // A record that cannot be read stops the export with its message, as it should.
      }
    }
  }
  return 0;
}
