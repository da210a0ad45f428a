// Fuzz target: the rig link's kHz side file with arbitrary bytes, and a record line of the same
// bytes as the exports see it; frequencies are positive and stamps are real moments.
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzzrun.h"
#include "output/exportqso.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string path = kobfuzz::workdir("khz") + "KOB_LOG.KHZ";
  std::string data(reinterpret_cast<const char*>(bytes), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
  kob::khztable t = kob::khz_read(path);
  for (const kob::khzline& k : t) {
    if (k.hz <= 0 || k.date.size() != 6 || k.time.size() != 4) std::abort();
    if (kob::mhz_text(k.hz).find('.') == std::string::npos) std::abort();
  }
  kob::exportqso q = kob::export_qso(data, 1, t);
  if (q.hz < 0 || q.band < 0 || q.band > 16) std::abort();
  if (q.timeok) {
    kob::stamp back = kob::utc_to_jst(q.when);
    kob::stamp want = q.utc ? kob::utc_to_jst(q.logged) : q.logged;
    if (back.year != want.year || back.month != want.month || back.day != want.day || back.hour != want.hour ||
        back.minute != want.minute)
      std::abort();
  }
  return 0;
}
