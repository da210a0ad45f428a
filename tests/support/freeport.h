// Test helper: a free TCP port on 127.0.0.1 for a server a test starts, below the kernel's range of
// ephemeral ports. A server stopped and started again gets it back: no outgoing connection (nor a
// client's own retry, which could connect to itself) is ever given a port there.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace kob::testing {

inline int free_port() {
  int low = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low;
  constexpr int first = 10000;
  if (low <= first + 1) low = first + 2000;
  std::mt19937 pick{std::random_device{}()};
  std::uniform_int_distribution<int> in(first, low - 1);
  for (int tries = 0; tries < 2000; ++tries) {
    int port = in(pick);
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    if (ok) return port;
  }
  return -1;
}

}  // namespace kob::testing
