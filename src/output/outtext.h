// The output channel of the log output: text to the file, or line by line to the printer with
// the page break after LIN= lines.
#pragma once
#include <string_view>

#include "cfg/cfgdata.h"
#include "output/outfile.h"
#include "output/outstate.h"
#include "term/wayout.h"

namespace kob {

struct outchannel {
  outstate& st;
  const cfgdata& cfg;
  wayout& way;
  outfile* file = nullptr;  // the file of the current output (files and electronic log)
  bool names_file = false;  // a stop's message ends with the file's name (the exports)
};

// Sends text; should the file not take it, the work file goes and the run stops with message.
void out_text(outchannel& ch, std::string_view text, const char* message);
// Closes the current file; a failure stops the run with the message of what was not written.
void out_close(outchannel& ch);
// Stops the run with message, the work file of the current output removed first.
[[noreturn]] void out_stop(outchannel& ch, const char* message);

}  // namespace kob
