// The printer: the device by PRTDEV, and the two printer languages, PC-PR and ESC/P.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "output/outstate.h"
#include "platform/devices.h"

namespace kob {

// The device name from PRTDEV, once at start-up; a name longer than a device name can hold is
// refused as a device that does not open.
void prtdev_init(printerdev& p, const environment& env);
// Opens the device now when it is not open yet; false when it cannot be opened (then every
// byte is dropped for the rest of the run).
bool prt_open(printerdev& p);
void prt_putc(printerdev& p, uint8_t b);
// Byte by byte, each newline as CR LF.
void prt_puts(printerdev& p, std::string_view text);
// Hands what was printed to the printer: a queue job ends here.
void prt_flush(printerdev& p);

// One pass of a PC-PR line with its line feed in 1/120 inch.
void prt_pass(printerdev& p, std::string_view text, int feed);
// A PC-PR line, its vertical strokes printed again lower down in a second pass.
void prt_line_pcpr(printerdev& p, std::string_view line, int feed);
// An ESC/P line: JIS codes, every single byte as a half-width kanji.
void prt_line_escp(printerdev& p, std::string_view line);
void prt_halfchar(printerdev& p, uint8_t b);
// The start and end sequences of the printer language; lfm is the left margin, -1 for none.
void prt_begin(printerdev& p, prtlang lang, int lfm);
void prt_end(printerdev& p, prtlang lang, int lfm);

}  // namespace kob
