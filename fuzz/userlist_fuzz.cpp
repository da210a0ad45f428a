// Fuzz target: a user list's source on arbitrary bytes (first byte even), or its index damaged
// behind a valid header (first byte odd); the index is built or reused and searched.
#include <cstdlib>
#include <cstring>

#include "fuzz/lookupfuzz.h"
#include "lookup/useridx.h"
#include "lookup/userlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  kobfuzz::lookuprun run;
  std::string_view data(reinterpret_cast<const char*>(bytes + 1), size - 1);
  std::string src = run.dir + "USER.TXT", idx = run.cfg.id[0];
  std::string status;
  if (bytes[0] % 2 == 0) {
    run.write("USER.TXT", data);
  } else {
    std::vector<kob::stationfiles::liststation> s{{"JA1ABC", "NAME", "1001", "QTH", ""},
                                                   {"JA3AAA", "NAME2", "25", "OSAKA", ""}};
    run.write("USER.TXT", bytes[0] % 4 == 1 ? kob::stationfiles::userlist_text("list", s)
                                             : kob::stationfiles::userlist_binary("list", s));
    if (!kob::idx_open(run.tm.env, src, idx, status)) return 0;
    // The bytes replace the index behind its header, the file keeping its size.
    std::string image = kob::stationfiles::file_read(idx);
    for (size_t i = 0; i < data.size() && kob::idxhdr::size + i < image.size(); ++i)
      image[kob::idxhdr::size + i] = data[i];
    run.write(std::string(std::filesystem::path(idx).filename()), image);
  }
  auto ctl = kob::idx_open(run.tm.env, src, idx, status);
  if (!ctl) return 0;
  for (const char* call : {"JA1ABC", "JA3AAA", "JA1ABD", "ZZ9ZZZ"}) {
    const std::string& text = kob::idx_find(*ctl, run.tm.env, call);
    if (text.size() >= kob::idx_resultw) std::abort();
  }
  run.cfg.uz[0] = src;
  kob::useremsinit(run.ls.users, run.cfg, run.tm.m);
  kob::logrec page;
  page.set(kob::f_call, "JA1ABC");
  kob::userlookup(run.ls.users, run.ls.code, run.ls.ndx, run.cfg, run.tm.m, page, true);
  for (int f = 0; f < kob::logfield_count; ++f)
    if (std::memchr(page.f[f].data(), '\0', page.f[f].size()) == nullptr) std::abort();
  return 0;
}
