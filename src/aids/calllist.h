// The check list of the super check: calls once each, sorted, in one buffer that a key's search
// runs through in one pass.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kob {

struct calllist {
  std::string text;  // "\nCALL\nCALL\n": each call between two line ends, in order
  size_t count = 0;
};

// The calls in capitals, sorted, once each; blanks around them are dropped, empty ones too.
calllist calllist_make(std::vector<std::string> calls);

// The calls of a list that contain a part of a call, in the list's order.
struct callmatches {
  std::vector<std::string_view> calls;  // into the list's text
  bool more = false;                    // further calls contain it beyond max
};
// Up to max calls containing part (which holds no line end); an empty part finds nothing.
void calllist_find(const calllist& l, std::string_view part, size_t max, callmatches& out);

}  // namespace kob
