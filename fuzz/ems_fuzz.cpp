// Fuzz target: an EMS list on arbitrary bytes; with the first byte odd, a binary header's sums,
// signature and version are made right so that its records are searched.
#include <cstdlib>

#include "fuzz/lookupfuzz.h"
#include "lookup/bytes.h"
#include "lookup/ems.h"
#include "lookup/srcformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  std::string data(reinterpret_cast<const char*>(bytes + 1), size - 1);
  if (bytes[0] % 2 == 1 && data.size() >= kob::emshdr::size) {
    auto* h = reinterpret_cast<uint8_t*>(data.data());
    std::memcpy(h + kob::emshdr::signature, kob::ems_signature, 4);
    kob::put32(h + kob::emshdr::version, 400);
    kob::put32(h + kob::emshdr::sum1, kob::ems_sum(h, kob::emshdr::sum1));
    kob::put32(h + kob::emshdr::sum2, kob::ems_sum(h, kob::emshdr::sum2));
  }
  run.write("EMS.LST", data);
  std::string status;
  auto ctl = kob::ems_open(run.tm.env, run.dir + "EMS.LST", status);
  for (const char* call : {"JA1ABC", "JA3AAA", "      ", "ZZ9ZZZ"}) {
    std::string out;
    int r = kob::ems_find(ctl, run.tm.env, call, out, status);
    if (r > 0 && (!ctl || static_cast<uint32_t>(r) > ctl->count)) std::abort();
    if (out.size() > 25) std::abort();
  }
  return 0;
}
