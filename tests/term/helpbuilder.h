// Test helper: a help text stream built page by page, and the trailer after a program image.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term/helpstream.h"

namespace kob::testing {

struct helpbuilder {
  std::string text;
  // "#Help <number> <fields>" with CR LF line ends, then the body lines.
  helpbuilder& page(int number, std::string_view fields, const std::vector<std::string>& body) {
    text += "#Help " + std::to_string(number) + " " + std::string(fields) + "\r\n";
    for (const std::string& line : body) text += line + "\r\n";
    return *this;
  }
  helpbuilder& raw(std::string_view s) {
    text += s;
    return *this;
  }
  std::string end() const { return text + "#End\r\n"; }

  static std::string trailer(uint64_t offset) {
    std::string t(helptrailer_magic);
    for (int i = 0; i < 8; ++i) t += static_cast<char>(offset >> (8 * i) & 0xFF);
    return t;
  }
  // <image><stream><trailer>, as the build step writes the program file.
  static std::string appended(std::string_view image, std::string_view stream) {
    return std::string(image) + std::string(stream) + trailer(image.size());
  }
};

}  // namespace kob::testing
