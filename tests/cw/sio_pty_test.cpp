// The serial driver on a real terminal device: a pseudo-terminal pair where the test plays the TNC.
#include <asm/termbits.h>  // termios2, as the serial line sets it; glibc's <termios.h> must not come in
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>  // std::chrono durations and clocks; <chrono> itself cannot be compiled to CP932
#include <string>

#include "cw/sio.h"
#include "cw/tnc.h"
#include "platform/testing/fakes.h"
#include "platform/testing/scriptserial.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::tnc;
using testing::waitfor;

std::string takeall(sioport& p, size_t n) {
  std::string got;
  waitfor([&] { return sio_count(p) >= static_cast<int>(n); });
  for (int c; got.size() < n && (c = sio_getc(p)) >= 0;) got += static_cast<char>(c);
  return got;
}

TEST(sio_pty, bytes_cross_in_both_directions_at_every_rate) {
  struct row {
    sioclock family;
    int index;
    int baud;
  };
  const row rows[] = {
      {sioclock::mhz2_4576, 0, 75},     {sioclock::mhz2_4576, 1, 150},
      {sioclock::mhz2_4576, 2, 300},    {sioclock::mhz2_4576, 3, 600},
      {sioclock::mhz2_4576, 4, 1200},   {sioclock::mhz2_4576, 5, 2400},
      {sioclock::mhz2_4576, 6, 4800},   {sioclock::mhz2_4576, 7, 9600},
      {sioclock::mhz2_4576, 8, 19200},  {sioclock::mhz2_4576, 9, 38400},
      {sioclock::mhz2_4576, 10, 76800}, {sioclock::mhz1_9968, 8, 20800},
      {sioclock::mhz1_9968, 9, 41600},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "index " << r.index << " at " << r.baud);
    tnc t;
    ASSERT_GE(t.master, 0);
    sioport p;
    p.family = r.family;
    ASSERT_EQ(sio_open(p, sioparam{r.index}, t.env), 0);
    // The master's termios requests reach the slave's settings.
    EXPECT_EQ(serial_getrate(t.master), r.baud);

    std::string out = "CQ TEST JA1ZZZ\r";
    for (char c : out) ASSERT_EQ(sio_putc(p, static_cast<uint8_t>(c)), 0);
    EXPECT_EQ(t.receive(out.size()), out);

    std::string in = "5NN 13M\r";
    t.send(in);
    EXPECT_EQ(takeall(p, in.size()), in);
    sio_close(p);
  }
}

TEST(sio_pty, every_byte_value_arrives_as_it_was_sent) {
  // FF and 00 matter: the line marks breaks with FF 00 00, so plain FF and 00 must not be taken for one.
  tnc t;
  ASSERT_GE(t.master, 0);
  sioport p;
  ASSERT_EQ(sio_open(p, sioparam{9}, t.env), 0);
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  all += std::string("\xFF\xFF\x00\x00\xFF\x00", 6);
  t.send(all);
  EXPECT_EQ(takeall(p, all.size()), all);
  EXPECT_FALSE(sio_break(p));
  EXPECT_EQ(sio_count(p), 0);

  for (char c : all) ASSERT_EQ(sio_putc(p, static_cast<uint8_t>(c)), 0);
  EXPECT_EQ(t.receive(all.size()), all);
}

TEST(sio_pty, a_long_burst_is_held_back_by_flow_control_and_nothing_is_lost) {
  tnc t;
  ASSERT_GE(t.master, 0);
  testing::recordmodem modem;  // a pty has no modem lines: record what the driver asks of them
  sioport p;
  p.modem = &modem;
  ASSERT_EQ(sio_open(p, sioparam{10}, t.env), 0);
  std::string burst;
  for (int i = 0; i < 3841; ++i) burst += static_cast<char>('A' + i % 26);
  t.send(burst);
  ASSERT_TRUE(waitfor([&] { return sio_count(p) == 3841; }));
  const unsigned both = modemline::dtr | modemline::rts;
  EXPECT_EQ(modem.calls(), (std::vector<testing::modemcall>{{true, both}, {false, both}}));

  std::string got;
  while (sio_count(p) > 3072) got += static_cast<char>(sio_getc(p));
  EXPECT_EQ(modem.calls(),
            (std::vector<testing::modemcall>{{true, both}, {false, both}, {true, both}}));
  got += takeall(p, 3072);
  EXPECT_EQ(got, burst);
}

TEST(sio_pty, a_device_that_cannot_be_opened_fails_the_open) {
  char dir[] = "/tmp/kob_sio_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string plain = std::string(dir) + "/notatty";
  close(open(plain.c_str(), O_CREAT | O_WRONLY, 0600));
  const std::string paths[] = {std::string(dir) + "/missing", plain, dir};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    testing::mapenv env;
    env.vars["KOB_SERIAL"] = path;
    sioport p;
    EXPECT_EQ(sio_open(p, sioparam{9}, env), -1);
    EXPECT_EQ(sio_putc(p, 'A'), -1);
  }
  unlink(plain.c_str());
  rmdir(dir);
}

TEST(sio_pty, a_hung_up_line_neither_hangs_nor_loses_what_came_before) {
  tnc t;
  ASSERT_GE(t.master, 0);
  sioport p;
  ASSERT_EQ(sio_open(p, sioparam{9}, t.env), 0);
  t.send("73");
  ASSERT_EQ(takeall(p, 2), "73");
  t.send("TU");
  ASSERT_TRUE(waitfor([&] { return sio_count(p) == 2; }));
  close(t.master);
  t.master = -1;
  ASSERT_TRUE(waitfor([&] {
    std::lock_guard<std::mutex> g(p.lock);
    return p.failed;
  }));
  EXPECT_EQ(takeall(p, 2), "TU");
  sio_close(p);
}


// Another process reading the same device (a modem manager probing it, a second program) can take the
// bytes between the wait and the read: the read then finds nothing, and the line must not count as dead.
TEST(serial_line, an_empty_read_is_no_failure_and_a_hang_up_is) {
  tnc t;
  ASSERT_GE(t.master, 0);
  std::unique_ptr<serialdev> dev = serial_open(t.slave);
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(dev->setline(9600, 0x4E), 0);
  uint8_t buf[16];
  bool brk = false;
  EXPECT_EQ(dev->read(buf, sizeof buf, brk), 0);

  t.send("K");
  ASSERT_TRUE(waitfor([&] { return dev->wait(sioready::read, 100) > 0; }));
  ASSERT_EQ(dev->read(buf, sizeof buf, brk), 1);
  EXPECT_EQ(buf[0], 'K');
  EXPECT_EQ(dev->read(buf, sizeof buf, brk), 0);
  EXPECT_FALSE(brk);

  // A hang-up by the system (a USB adapter pulled out) also reads as nothing, but for ever.
  int other = open(t.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  int hung = ioctl(other, TIOCVHANGUP);
  close(other);
  if (hung != 0) GTEST_SKIP() << "no right to hang up a terminal here";
  EXPECT_EQ(dev->read(buf, sizeof buf, brk), -1);
}

TEST(sio_pty, a_line_hung_up_by_the_system_fails_without_spinning) {
  tnc t;
  ASSERT_GE(t.master, 0);
  sioport p;
  ASSERT_EQ(sio_open(p, sioparam{9}, t.env), 0);
  t.send("QRZ");
  ASSERT_EQ(takeall(p, 3), "QRZ");
  int other = open(t.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  int hung = ioctl(other, TIOCVHANGUP);
  close(other);
  if (hung != 0) GTEST_SKIP() << "no right to hang up a terminal here";
  EXPECT_TRUE(waitfor([&] {
    std::lock_guard<std::mutex> g(p.lock);
    return p.failed;
  }));
  EXPECT_EQ(sio_putc(p, 'A'), 0);  // queued, never sent: the line is gone
  sio_close(p);
}


TEST(serial_line, the_mode_byte_as_termios_flags) {
  struct row {
    const char* name;
    uint8_t mode;
    unsigned cflag;
  };
  const row rows[] = {
      {"8N1", 0x4E, CS8},
      {"7E2", 0xFA, CS7 | PARENB | CSTOPB},
      {"7O1", 0x5A, CS7 | PARENB | PARODD},
      {"8E1.5 as two stop bits", 0xBE, CS8 | PARENB | CSTOPB},
      {"5N1", 0x42, CS5},
      {"6N1", 0x46, CS6},
      {"no stop bits named: one", 0x0E, CS8},
      {"even bit without parity on", 0x6E, CS8},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(serial_modeflags(r.mode), r.cflag);
  }
}

TEST(sio_pty, the_line_settings_reach_the_device) {
  // A pseudo-terminal always keeps 8 bits without parity; stop bits, odd parity and the raw modes stay.
  tnc t;
  ASSERT_GE(t.master, 0);
  sioport p;
  ASSERT_EQ(sio_open(p, sioparam{7, 512, 4096, 0xDA, 3}, t.env), 0);  // 7O2
  struct termios2 got {};
  ASSERT_EQ(ioctl(t.master, TCGETS2, &got), 0);
  EXPECT_EQ(got.c_cflag & (CSTOPB | PARODD), unsigned{CSTOPB | PARODD});
  EXPECT_EQ(got.c_cflag & CRTSCTS, 0u) << "flow control is the driver's own";
  EXPECT_EQ(got.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(got.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(got.c_oflag & OPOST, 0u);
  sio_close(p);
}

}  // namespace
}  // namespace kob
