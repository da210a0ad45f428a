// Fuzz target: the log file reader and the record line parser on arbitrary bytes; the one read
// of every record agrees with the single reads, and the fields' views with linefield.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg/cfgdata.h"
#include "logstore/dupecheck.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "fuzz/fuzzrun.h"

namespace {

struct fuzzrun {
  kob::testing::testmachine& tm = kobfuzz::machine();
  kob::cfgdata cfg;
  kob::logstore log{tm.env};
  fuzzrun(const std::string& path) {
    cfg.hlt = path;
    cfg.lsz = 100;
    cfg.hcp = 12;
    cfg.hch = 4;
    log.dupetable.assign(101, kob::dupeentry{});
  }
};

std::string logpath() { return kobfuzz::workdir("log") + "L.TXT"; }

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
  // An export's views of the fields are linefield's bytes without the blanks around them.
  kob::linefields fields(data);
  for (int f = 0; f <= kob::f_remarks2; ++f) {
    std::string padded = kob::linefield(data, f);
    size_t a = padded.find_first_not_of(' ');
    std::string want = a == std::string::npos ? "" : padded.substr(a, padded.find_last_not_of(' ') - a + 1);
    if (fields.text(f) != want || kob::linefield_text(data, f) != want || fields.columns(f) != padded) std::abort();
  }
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
  run.cfg.mmd = static_cast<int16_t>(size % 12);
  run.cfg.cwf = static_cast<int16_t>(size % 2);
  if (kob::logreread(run.log, run.cfg).ok()) {
    if (run.log.logcount > run.log.capacity()) std::abort();
    // The one read of every record, both ways, gives the lines of the single reads.
    kob::logimage all, each;
    if (!kob::logimage_read(all, run.log, run.cfg, run.log.capacity()).ok() || all.lines.size() != run.log.logcount ||
        !kob::logimage_nget(each, run.log, run.cfg, run.log.logcount).ok() || each.lines.size() != run.log.logcount)
      std::abort();
    for (int n = 1; n <= run.log.logcount; ++n) {
      kob::logtext one = kob::lognget(run.log, run.cfg, n);
      if (!one.ok() || one.line != all.lines[n - 1] || one.line != each.lines[n - 1]) std::abort();
    }
    kob::logtext first = kob::lognget(run.log, run.cfg, 1);
    if (run.log.logcount > 0 && first.ok()) {
      kob::workedlist found = kob::logfind(run.log, run.cfg, first.line);
      if (found.lines.size() > static_cast<size_t>(run.log.logcount)) std::abort();
      kob::logrec page;
      kob::logrec_fromline(first.line, page, run.cfg.mln);
      (void)kob::newmult_check(run.log, run.cfg, page, kob::multform::rcvd);
    }
  }
  std::remove(path.c_str());
  return 0;
}
