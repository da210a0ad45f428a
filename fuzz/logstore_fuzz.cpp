// Fuzz target: the log file reader and the record line parser on arbitrary bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/kobctx.h"
#include "logstore/dupecheck.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "platform/testing/fakes.h"

namespace {

struct fuzzrun {
  kob::testing::testmachine tm;
  kob::kobctx k{tm.m};
  fuzzrun(const std::string& path) {
    k.cfg.hlt = path;
    k.cfg.lsz = 100;
    k.cfg.hcp = 12;
    k.cfg.hch = 4;
    k.log.dupetable.assign(101, kob::dupeentry{});
  }
};

std::string logpath() {
  static std::string path = "/tmp/kob_fuzz_log." + std::to_string(::getpid());
  return path;
}

void checkline(std::string_view data, int mlen) {
  kob::logrec r;
  kob::logrec_fromline(data, r, mlen);
  std::string line = kob::logrec_toline(r, mlen);
  if (line.size() != kob::logline_width + 1) std::abort();
  kob::logrec back;
  kob::logrec_fromline(line, back, mlen);
  std::string again = kob::logrec_toline(back, mlen);
  // A NUL inside a field shortens it; otherwise a line read back writes the same bytes.
  if (data.find('\0') == std::string_view::npos && again != line) std::abort();
  (void)kob::logshow(1, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char*>(bytes), size);
  checkline(data, 26);
  checkline(data, 11);

  std::string path = logpath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
  }
  fuzzrun run(path);
  run.k.cfg.mmd = static_cast<int16_t>(size % 12);
  run.k.cfg.cwf = static_cast<int16_t>(size % 2);
  try {
    kob::logreread(run.k);
    if (run.k.log.logcount > run.k.log.capacity()) std::abort();
    if (run.k.log.logcount > 0) {
      std::string first = kob::lognget(run.k, 1);
      kob::logfind(run.k, first);
      kob::logrec page;
      kob::logrec_fromline(first, page, run.k.cfg.mln);
      kob::newmult_check(run.k, page, kob::multform::rcvd);
    }
  } catch (const kob::leaving&) {
  }
  std::remove(path.c_str());
  return 0;
}
