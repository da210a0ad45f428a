// The real printer back end on a real print queue: a private CUPS scheduler whose raw queue writes
// to a file, so the test reads back the bytes a printer would get. Skipped where no scheduler
// can be started.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "output/prt.h"
#include "output/ruled.h"
#include "platform/printer.h"
#include "support/tempdir.h"

namespace kob {
namespace {

// "1B 4B ..." as the bytes.
std::string bytes(const char* hex) {
  std::string out;
  for (const char* p = hex; *p;) {
    char* end;
    long v = std::strtol(p, &end, 16);
    if (end == p) break;
    out += static_cast<char>(v);
    p = end;
  }
  return out;
}

struct cupsqueue {
  testing::tempdir dir;
  std::string script = std::string(KOB_SOURCE_DIR) + "/tools/testcups.sh";
  std::string socket;
  std::string why;  // why it is not there

  cupsqueue() {
    std::string cmd = "timeout 60 " + script + " start " + dir.path + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
      why = "popen failed";
      return;
    }
    char buf[512];
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      socket = out;
    else
      why = "no print scheduler here: " + out;
  }
  ~cupsqueue() {
    std::string cmd = "timeout 20 " + script + " stop " + dir.path + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "the test scheduler did not stop\n");
  }
  // The device file once it holds n bytes, or what it holds after waiting 20 s.
  std::string received(size_t n) const {
    std::string all;
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(dir.path + "printer.bin", std::ios::binary);
      all.assign(std::istreambuf_iterator<char>(in), {});
      if (all.size() >= n) break;
      ::usleep(100000);
    }
    return all;
  }
};

TEST(printqueue, a_job_reaches_the_queue_byte_for_byte) {
  cupsqueue q;
  if (q.socket.empty()) GTEST_SKIP() << q.why;
  ::setenv("CUPS_SERVER", q.socket.c_str(), 1);
  std::unique_ptr<printerports> ports = real_printerports();
  printerdev p;
  p.ports = ports.get();
  ASSERT_TRUE(prt_open(p));
  // A PC-PR line without strokes and a ruled one, then an ESC/P line: the letter A, a blank, the full-width A.
  prt_begin(p, prtlang::pcpr, -1);
  prt_line_pcpr(p, "A b", 20);
  // A ruled row goes out twice: the row with feed 9, then its strokes alone with feed 11.
  prt_line_pcpr(p, codebytes(nec::vthick) + "1" + codebytes(nec::vthick), 20);
  prt_end(p, prtlang::pcpr, -1);
  prt_begin(p, prtlang::escp, -1);
  prt_line_escp(p, "A Ａ");
  prt_end(p, prtlang::escp, -1);
  const std::string want = bytes(
      "1B 4B 1B 54 32 30 00 41 00 20 00 62 0D 0A "
      "1B 54 30 39 2C 27 00 31 2C 27 0D 0A 1B 54 31 31 2C 27 00 20 2C 27 0D 0A 1B 48 "
      "1B 40 1C 26 1C 55 1C 0F 23 41 1C 12 1C 0F 21 21 1C 12 23 41 0D 0A 1C 56 1C 2E");
  std::string got = q.received(want.size());
  ::unsetenv("CUPS_SERVER");
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace kob
