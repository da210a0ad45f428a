// The radio's PTT through the rig link as the transmitter's PTT line (KOB_PTT=rig). Through
// rigctld it has a connection of its own that a fatal signal lets the PTT go by.
#pragma once
#include <atomic>

#include "platform/keyline.h"
#include "rig/riglink.h"

namespace kob {

class rigptt : public keyline {
 public:
  explicit rigptt(riglink& link);
  ~rigptt() override;
  rigptt(const rigptt&) = delete;
  rigptt& operator=(const rigptt&) = delete;
  void on() override;
  void off() override;
  bool releasable() const { return fd_ >= 0; }  // a fatal signal can let it go

 private:
  riglink& link_;
  int fd_ = -1;    // the spare connection to rigctld
  int slot_ = -1;
  std::atomic<bool> keyed_{false};  // switched from the keyer's timer and the screen thread
};

}  // namespace kob
