// The far end of a serial line for tests: a pseudo-terminal master where the test plays the TNC.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>  // std::chrono durations and clocks; <chrono> itself cannot be compiled to CP932

#include "platform/testing/fakes.h"

namespace kob::testing {

// The far end of the line: the pty master. The driver opens the slave through KOB_SERIAL.
struct tnc {
  int master = -1;
  std::string slave;
  mapenv env;

  tnc() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ptsname(master);
    env.vars["KOB_SERIAL"] = slave;
  }
  ~tnc() {
    if (master >= 0) close(master);
  }
  void send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      pollfd p{master, POLLOUT, 0};
      if (n <= 0 && poll(&p, 1, 1000) <= 0) return;
    }
  }
  // What the driver sent, until n bytes came or a generous limit passed.
  std::string receive(size_t n) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t r = read(master, buf, sizeof buf);
      if (r > 0) got.append(buf, static_cast<size_t>(r));
    }
    return got;
  }
};

}  // namespace kob::testing
