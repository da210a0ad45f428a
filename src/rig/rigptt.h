// The radio's PTT through the rig link as the transmitter's PTT line (KOB_PTT=rig), let go on a
// fatal signal too: by a thread of its own that the handler wakes, which switches it off through
// the rig library, and through rigctld first by a connection of its own that the handler writes to.
#pragma once
#include <atomic>
#include <thread>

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
  bool releasable() const { return slot_ >= 0 || spare_slot_ >= 0; }  // a fatal signal can let it go

 private:
  void let_go_when_asked();  // the release thread

  riglink& link_;
  int fd_ = -1;    // the spare connection to rigctld
  int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};  // the release thread's pipes
  int slot_ = -1;        // the release thread's
  int spare_slot_ = -1;  // the spare connection's
  std::thread releaser_;
  std::atomic<bool> keyed_{false};  // switched from the keyer's timer and the screen thread
};

}  // namespace kob
