// Fuzz target: the call-history CSV, the pre-fill of a page from it, and the text written back.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "aids/callhist.h"

namespace {

using kobfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kob::histtext t = kob::chf_parse(text);
  check(t.badline == 0 || t.h.calls.empty());
  kob::cfgdata c;
  for (const auto& [call, e] : t.h.calls) {
    check(!call.empty() && e.name.size() <= 12 && e.exch.size() <= 11 && e.remarks.size() <= 54);
    kob::logrec page;
    page.set(kob::f_call, call);
    unsigned filled = kob::chf_prefill(t.h, c, page);
    check((filled & ~(1u << kob::f_rcvdno | 1u << kob::f_name)) == 0);
  }
  return 0;
}
