// The radio's own keyer as the CW link's serial line: the bytes the link writes are sent as text
// through the rig link, so memories and typed CW go out of the radio (KOB_SERIAL=rig).
#pragma once
#include "platform/textkeyer.h"
#include "rig/riglink.h"

namespace kob {

inline constexpr int rigcw_min_wpm = 6, rigcw_max_wpm = 40;

class rigserial : public textkeyer {
 public:
  explicit rigserial(riglink& link);

 private:
  int send_text(std::string_view text) override;
  int send_stop() override;
  int send_speed(int wpm) override;
  riglink& link_;
};

}  // namespace kob
