// The telnet layer under a cluster node's lines: option talk taken out of the byte stream and
// every option the node asks for refused, so what is left is the node's text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kob {

class telnetfilter {
 public:
  // The node's bytes in; its text appended to text, and the answers the node must get appended
  // to reply. A sequence cut between two reads is carried over.
  void feed(std::string_view in, std::string& text, std::string& reply);

 private:
  enum class st : uint8_t { data, iac, option, sub, subiac };
  st state_ = st::data;
  uint8_t verb_ = 0;
};

}  // namespace kob
