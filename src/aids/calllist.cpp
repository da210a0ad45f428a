// The super check's list: one sorted buffer, searched with memmem from one call to the next.
#include "aids/calllist.h"

#include <algorithm>
#include <cstring>

namespace kob {

calllist calllist_make(std::vector<std::string> calls) {
  for (std::string& c : calls) {
    size_t a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
    c = a == std::string::npos ? std::string() : c.substr(a, b - a + 1);
    for (char& ch : c)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  calllist l;
  l.text = "\n";
  for (const std::string& c : calls) {
    if (c.empty() || c.find('\n') != std::string::npos) continue;
    l.text += c;
    l.text += '\n';
    ++l.count;
  }
  return l;
}

void calllist_find(const calllist& l, std::string_view part, size_t max, callmatches& out) {
  out.calls.clear();
  out.more = false;
  if (part.empty() || part.find('\n') != std::string_view::npos) return;
  const char* base = l.text.data();
  size_t size = l.text.size(), at = 0;
  while (at < size) {
    const void* hit = memmem(base + at, size - at, part.data(), part.size());
    if (hit == nullptr) return;
    size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - base);
    size_t start = l.text.rfind('\n', pos) + 1;
    size_t end = l.text.find('\n', pos + part.size());
    if (out.calls.size() == max) {
      out.more = true;
      return;
    }
    out.calls.emplace_back(base + start, end - start);
    at = end;  // the next call starts after its line end: one match a call
  }
}

}  // namespace kob
