// The output channel's run-long state: the settings of the current output, the printer's line
// and page counters and the printer device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/printer.h"

namespace kob {

enum class outdest : int8_t { email = -1, files = 0, printer = 1 };
enum class prtlang : int8_t { pcpr = 1, escp = 2 };
enum class ruledkind : int8_t { nec = 1, jis = 2 };

inline constexpr int prtdev_max = 63;  // characters of a printer device name
inline constexpr const char* prtdev_failed = "Error. (Device Open)";

struct printerdev {
  std::string name;  // PRTDEV; empty: the system's queue; prtdev_failed after a failed open
  std::unique_ptr<printsink> sink;  // open from first use on
  printerports* ports = nullptr;     // where sinks come from; none: every byte is dropped
};

struct outstate {
  outdest dest = outdest::files;
  prtlang lang = prtlang::pcpr;
  ruledkind ruled = ruledkind::nec;
  int16_t prt_lines = 0;  // lines printed on the current page
  int16_t prt_page = 0;   // page of the check list being printed
  printerdev prt;
};

}  // namespace kob
