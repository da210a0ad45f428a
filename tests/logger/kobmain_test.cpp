// The logger started without a terminal: the message the shell shows.
#include "logger/kobmain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/text.h"

namespace kob {
namespace {

TEST(kobmain, without_a_terminal_it_says_so_in_the_shells_encoding) {
  int saved = ::dup(0);
  int null = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(saved, 0);
  ASSERT_GE(null, 0);
  ::dup2(null, 0);
  ::close(null);
  ::testing::internal::CaptureStderr();
  std::string prog = "kob";
  char* argv[] = {prog.data(), nullptr};
  int status = kobmain(1, argv);
  std::string said = ::testing::internal::GetCapturedStderr();
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, testing::utf(u8"KOB: 端末から起動してください。\n"));
}

}  // namespace
}  // namespace kob
