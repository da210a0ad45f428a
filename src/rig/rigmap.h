// The radio's frequency and mode in the log's own words: a band text and a three-character mode.
#pragma once
#include <cstdint>
#include <string_view>

namespace kob {

// The frequency field's text (four characters, blank-padded) of the band that holds hz, as the
// band codes read it ("7   ", "14  ", "430 ", "1200"); empty when hz lies on no band of the log.
std::string_view rigband_text(int64_t hz);

// The log's mode text ("CW ", "SSB", "FM ", "AM ", "RTY", "DG ") of a mode as the rig library
// names it ("CW", "USB", "PKTUSB"...); empty for a mode the log has no word for.
std::string_view rigmode_text(std::string_view rigmode);

}  // namespace kob
