// KOB_PTT: the transmitter's PTT keyed around each message, on a serial line's RTS or DTR, a
// parallel port, or the radio's own (the rig link), with a lead before the message and a tail after.
#pragma once
#include <string>

#include "platform/keyline.h"

namespace kob {

inline constexpr int ptt_default_lead_ms = 50;
inline constexpr int ptt_default_tail_ms = 150;
inline constexpr int ptt_most_ms = 2000;

// "/dev/ttyUSB0:RTS", "/dev/ttyUSB0:DTR", "/dev/parport0", "rig", "keyer" (the PTT output of the
// keyer of KOB_CWKEYER) or "none" (unset: none), with ",lead" and ",lead,tail" in milliseconds
// (0 to 2000) after it.
struct pttsetting {
  enum class kind { none, line, rig, keyer };
  kind how = kind::none;
  keylineport port;  // for a line
  int lead_ms = ptt_default_lead_ms;
  int tail_ms = ptt_default_tail_ms;
  bool readable = true;  // false: the setting could not be read (and no PTT is keyed)
};
pttsetting ptt_parse(const std::string& setting);

}  // namespace kob
