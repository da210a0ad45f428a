// The voice memories: VOICE1.WAV to VOICE9.WAV in the folder KOB_VOICE names, played on F1 to F9 of
// CW input mode while the page's mode is a phone mode, with the auto-repeat CQ, ESC and the PTT of
// the CW link.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/voiceplay.h"

namespace kob {

inline constexpr int voice_memories = 9;

struct voicestate {
  std::string folder;  // empty: no voice memories
  std::string capture = "default";  // the recording's device
  // Makes the player at the first message; the logger's plays on the default device.
  std::function<std::unique_ptr<voiceplayer>()> make = [] { return std::make_unique<voiceplayer>(); };
};

// SSB (and its sidebands), AM and FM: the modes a voice memory is played in.
bool voice_phonemode(std::string_view mode);
// "VOICE1.WAV" to "VOICE9.WAV".
std::string voice_file(int memory);
// The message of a file that cannot be played (Shift-JIS), empty when it can.
std::string voice_fault_text(int memory, wavfault fault);

}  // namespace kob
