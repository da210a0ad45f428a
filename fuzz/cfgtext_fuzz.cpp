// Fuzz target: the coding of a configuration file; what is accepted comes out as Shift-JIS.
#include <cstdlib>
#include <string_view>

#include "cfg/cfgtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(bytes), size);
  kob::cfgtext t = kob::cfg_decode(raw);
  bool ok = t.coding == kob::cfgcoding::sjis || t.coding == kob::cfgcoding::utf8;
  if (ok && !kob::sjis_strict(t.text)) std::abort();
  if (!ok && (t.badline < 1 || !t.text.empty())) std::abort();
  return 0;
}
