// What the CW terminal window does in the current layout: set by the frame's layout switch.
#pragma once
#include <cstdint>

namespace kob {

enum class cwterm : int16_t { none, visible, hidden };

}  // namespace kob
