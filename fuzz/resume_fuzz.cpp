// Fuzz target: the resume file's reader on arbitrary bytes after this build's identification.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "entry/resume.h"
#include "fuzz/fuzzrun.h"

namespace {

namespace rf = kob::resumefile;

struct runstate {
  std::array<kob::logrec, kob::entry_slots> pages{};
  kob::entrystate entry;
  kob::framestate frame;
  kob::cfgdata cfg;
  kob::resumeparts parts() { return {pages, entry, frame, cfg}; }
};

void check(runstate& s) {
  for (auto& p : s.pages)
    for (auto& f : p.f)
      if (std::memchr(f.data(), '\0', f.size()) == nullptr) std::abort();
  for (auto& st : s.entry.slot)
    if (st.memo[kob::pagememo_len] != '\0') std::abort();
  for (auto& h : s.entry.history)
    if (h[kob::history_call] != '\0') std::abort();
  for (int i = 0; i < 16; ++i)
    if (s.cfg.pal[i] < 0 || s.cfg.pal[i] > 0xFFF) std::abort();
  // What was read writes back to a file of the same size.
  if (kob::resume_bytes(s.parts()).size() != static_cast<size_t>(rf::size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto id = kob::resume_ident();
  std::string bytes(id.data(), id.size());
  bytes.append(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= static_cast<size_t>(rf::size) && size % 2 == 0)
    std::memcpy(bytes.data() + rf::trailer, id.data(), id.size());
  runstate s;
  kob::resume_parse(bytes, s.parts());
  check(s);

  // The start-up read of the same bytes as a file.
  const std::string& dir = kobfuzz::workdir("res");
  std::ofstream(dir + "KOB.RES", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  kob::testing::testmachine& tm = kobfuzz::machine();
  runstate r;
  kob::resume_read(tm.m.con, tm.env, dir + "KOB.RES", false, r.parts());
  check(r);
  return 0;
}
