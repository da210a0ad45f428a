// The keying line setting and the devices that cannot key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/keyline.h"
#include "platform/testing/fakes.h"

namespace kob {
namespace {

using kind = keylineport::kind;

TEST(keyline, setting) {
  struct row {
    const char* setting;
    const char* path;
    kind how;
  };
  const row rows[] = {
      {"", "/dev/parport0", kind::parport},
      {"/dev/parport1", "/dev/parport1", kind::parport},
      {"/dev/ttyUSB0:DTR", "/dev/ttyUSB0", kind::dtr},
      {"/dev/ttyS1:RTS", "/dev/ttyS1", kind::rts},
      {"/dev/ttyUSB0:dtr", "/dev/ttyUSB0", kind::dtr},
      {"/dev/ttyUSB0:CTS", "/dev/ttyUSB0:CTS", kind::parport},
      {"/dev/ttyUSB0DTR", "/dev/ttyUSB0DTR", kind::parport},
      {":RTS", "", kind::rts},
      {"none", "", kind::none},
      {"/dev/none", "/dev/none", kind::parport},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.setting);
    keylineport s = keyline_parse(r.setting);
    EXPECT_EQ(s.path, r.path);
    EXPECT_EQ(s.how, r.how);
  }
}

TEST(keyline, none_opens_and_keys_nothing) {
  std::unique_ptr<keyline> line = keyline_open(keyline_parse("none"));
  ASSERT_TRUE(line);
  line->on();
  line->off();
}

TEST(keyline, devices_that_cannot_key_are_refused) {
  char dir[] = "/tmp/kob_keyline_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string plain = std::string(dir) + "/plain";
  close(open(plain.c_str(), O_CREAT | O_WRONLY, 0600));
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string pty = ptsname(master);

  const std::string settings[] = {
      std::string(dir) + "/missing",      // no such device
      plain,                              // not a parallel port
      std::string(dir) + "/missing:DTR",  // no such serial device
      plain + ":RTS",                     // not a terminal
      pty + ":DTR",                       // a terminal without modem lines
      pty,                                // a terminal named without its line: not a parallel port
      ":DTR",
  };
  for (const std::string& s : settings) {
    SCOPED_TRACE(s);
    testing::mapenv env;
    env.vars["KOB_KEYLINE"] = s;
    EXPECT_EQ(keyline_open(env), nullptr);
  }
  close(master);
  unlink(plain.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace kob
