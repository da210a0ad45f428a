// KOB_CWKEYER: a keyer of the operator's own in place of the serial port's TNC.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cw/winkeyer.h"
#include "platform/serialdev.h"

namespace kob {

inline constexpr const char* cwdaemon_default_port = "6789";

// "winkeyer:/dev/ttyUSB0", with ":weight" (10 to 90) after it when not the even 50; "cwdaemon",
// "cwdaemon:host" or "cwdaemon:host:port" (127.0.0.1 and 6789 unless given).
struct cwkeyerspec {
  enum class kind { winkeyer, cwdaemon };
  kind how = kind::cwdaemon;
  std::string host;  // the WinKeyer's device, or the host of cwdaemon
  std::string port;
  int weight = wk::weight_even;
};
std::optional<cwkeyerspec> cwkeyer_parse(std::string_view setting);

// The keyer as the CW link's serial line; null when it cannot be reached.
std::unique_ptr<serialdev> cwkeyer_open(const cwkeyerspec& spec);

}  // namespace kob
