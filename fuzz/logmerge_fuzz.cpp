// Fuzz target: the merged log of a multi-operator entry (sheets with both check lists, or the
// electronic log) from a side file of arbitrary bytes, the other stations' records read as the
// logger reads them at start-up, beside a local log of two contacts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "logstore/logfile.h"
#include "logstore/peers.h"
#include "net/netline.h"
#include "output/logmake.h"
#include "fuzz/fuzzrun.h"
#include "term/term.h"

namespace {

void contact(kob::logstore& log, const kob::cfgdata& cfg, const char* call, const char* freq, const char* rcvd) {
  kob::logrec r;
  const std::pair<int, const char*> fields[] = {
      {kob::f_call, call}, {kob::f_year, "26"}, {kob::f_month, "12"}, {kob::f_day, "20"},
      {kob::f_hour, "09"}, {kob::f_minute, "05"}, {kob::f_hisrst, "599"}, {kob::f_sentno, "10M"},
      {kob::f_myrst, "599"}, {kob::f_rcvdno, rcvd}, {kob::f_freq, freq}, {kob::f_mode, "CW"},
      {kob::f_csd, "C"}};
  for (const auto& [f, v] : fields) r.set(f, v);
  ++log.logcount;
  (void)kob::logappend(log, cfg, r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string& dir = kobfuzz::workdir("merge");
  kob::testing::testmachine& tm = kobfuzz::machine();
  kob::term t(tm.m);
  kob::cfgdata cfg;
  kob::logstore log{tm.env};
  cfg.hlt = dir + "L.TXT";
  std::remove(cfg.hlt.c_str());
  cfg.jal = dir + "J.TXT";
  cfg.jac = dir + "C.TXT";
  cfg.jam = dir + "M.TXT";
  cfg.lsz = 10;
  cfg.mmd = static_cast<int16_t>(size % 12);
  cfg.cwf = static_cast<int16_t>(size % 2);
  cfg.lin = size % 3 == 0 ? 66 : 70;
  log.dupetable.assign(11, kob::dupeentry{});
  log.work.assign(11, kob::dupeentry{});
  contact(log, cfg, "JA1ABC", "7", "1301M");
  contact(log, cfg, "JA2XYZ", "14", "20M");

  kob::netfile side = kob::net_fileparse(std::string_view(reinterpret_cast<const char*>(bytes), size));
  for (const kob::netline& r : side.lines)
    if (r.station != "A") kob::peer_put(log, cfg, r.station, r.recno, r.line);
  kob::outstate st;
  kob::wayout way;
  // One output an input, the parity of the bytes' sum choosing: the sheets with both check lists,
  // or the electronic log.
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += bytes[i];
  const bool sheets = sum % 2 == 0;
  try {
    st.dest = sheets ? kob::outdest::files : kob::outdest::email;
    kob::logmake_write(cfg, log, t, st, way, sheets, "A");
  } catch (const kob::leaving&) {
    // An output file that cannot be written stops the output with its message, as it should.
  }
  return 0;
}
