// Fuzz target: the help stream locator and the page reader on any file contents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "term/helpstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  kob::helpspan span = kob::help_locate_bytes(file);
  if (span.status != 0) return 0;
  if (span.start > span.end || span.end > size) __builtin_trap();
  std::string_view stream = file.substr(span.start, span.end - span.start);
  // The first page number of the input, then the numbers the logger asks for.
  int first = size >= 2 ? data[0] | data[1] << 8 : 1;
  for (int page : {first, 1, 2, 110, 1501, -1, 0}) {
    auto p = kob::help_page(stream, page);
    if (p && p->number != page) __builtin_trap();
    if (p)
      for (const auto& line : p->lines)
        if (line.size() > static_cast<size_t>(kob::help_line_max)) __builtin_trap();
  }
  return 0;
}
