// Fuzz target: the electronic log's check with arbitrary bytes as the file (an operator may have
// edited it by hand), with and without the contest's rules; each finding names a line the file has.
#include <cstdlib>
#include <string>

#include "output/elogcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string file(reinterpret_cast<const char*>(bytes), size);
  size_t lines = 1;
  for (char c : file) lines += c == '\n';
  kob::elogrules rules;
  rules.codes = {"XMA", "FMA"};
  rules.limits = {{"FMA", 10}};
  rules.period = {{"2026-04-25 21:00", "2026-04-26 21:00"}};
  for (const kob::elogrules& r : {kob::elogrules{}, rules}) {
    for (const kob::elogfinding& f : kob::elog_check(file, r)) {
      if (f.line < 0 || static_cast<size_t>(f.line) > lines || f.text.empty()) std::abort();
      if (kob::elog_finding_text(f).empty()) std::abort();
    }
  }
  return 0;
}
