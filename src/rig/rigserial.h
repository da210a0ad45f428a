// The radio's own keyer as the CW link's serial line: the bytes the link writes are sent as text
// through the rig link, so memories and typed CW go out of the radio (KOB_SERIAL=rig).
#pragma once
#include <condition_variable>
#include <mutex>

#include "platform/serialdev.h"
#include "rig/riglink.h"

namespace kob {

inline constexpr int rigcw_start_wpm = 17;  // the speed the printer-port keyer starts with
inline constexpr int rigcw_min_wpm = 6, rigcw_max_wpm = 40;

class rigserial : public serialdev {
 public:
  explicit rigserial(riglink& link);
  int setline(int baud, uint8_t mode) override;
  int wait(unsigned want, int wait_ms) override;
  int read(uint8_t* buf, int n, bool& brk) override;
  // Text goes to the radio; CTRL+C drops what the radio still holds; CTRL+U and CTRL+D make it
  // faster and slower by a word a minute, as the keyer's own keys do; other bytes are dropped.
  int write(const uint8_t* buf, int n) override;
  void wake() override;
  modemctl& lines() override { return lines_; }
  int wpm() const { return wpm_; }

 private:
  struct nolines : modemctl {
    int drop(unsigned) override { return 0; }
    int raise(unsigned) override { return 0; }
  };
  riglink& link_;
  nolines lines_;
  int wpm_ = rigcw_start_wpm;
  std::mutex mu_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace kob
