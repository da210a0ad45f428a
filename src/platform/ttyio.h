// The raw byte stream of the real terminal, under the key decoder and the renderer.
#pragma once
#include <string_view>

namespace kob {

class ttyio {
 public:
  virtual ~ttyio() = default;
  // One input byte, or -1 when none arrived within wait_ms (0: do not wait).
  virtual int readbyte(int wait_ms) = 0;
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace kob
