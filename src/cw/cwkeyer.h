// KOB_CWKEYER: a keyer of the operator's own in place of the serial port's TNC.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serialdev.h"

namespace kob {

inline constexpr const char* cwdaemon_default_port = "6789";

// "cwdaemon", "cwdaemon:host" or "cwdaemon:host:port" (127.0.0.1 and 6789 unless given).
struct cwkeyerspec {
  enum class kind { cwdaemon };
  kind how = kind::cwdaemon;
  std::string host;
  std::string port;
};
std::optional<cwkeyerspec> cwkeyer_parse(std::string_view setting);

// The keyer as the CW link's serial line; null when it cannot be reached.
std::unique_ptr<serialdev> cwkeyer_open(const cwkeyerspec& spec);

}  // namespace kob
