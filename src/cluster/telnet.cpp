// Telnet's IAC sequences (RFC 854): a doubled IAC is a data byte, WILL and DO are answered DONT
// and WONT (the nodes work in the plain network virtual terminal), sub-negotiations are skipped.
#include "cluster/telnet.h"

namespace kob {
namespace {

constexpr uint8_t iac = 255, dont = 254, do_ = 253, wont = 252, will = 251, sb = 250, se = 240;

}  // namespace

void telnetfilter::feed(std::string_view in, std::string& text, std::string& reply) {
  for (char ch : in) {
    auto b = static_cast<uint8_t>(ch);
    switch (state_) {
      case st::data:
        if (b == iac) state_ = st::iac;
        else text += ch;
        break;
      case st::iac:
        if (b == iac) {
          text += ch;
          state_ = st::data;
        } else if (b >= will && b <= dont) {
          verb_ = b;
          state_ = st::option;
        } else {
          state_ = b == sb ? st::sub : st::data;
        }
        break;
      case st::option:
        // Only a request is answered: a refusal needs none, and answering it would loop.
        if (verb_ == will || verb_ == do_) {
          reply += static_cast<char>(iac);
          reply += static_cast<char>(verb_ == will ? dont : wont);
          reply += ch;
        }
        state_ = st::data;
        break;
      case st::sub:
        if (b == iac) state_ = st::subiac;
        break;
      case st::subiac:
        state_ = b == se ? st::data : st::sub;
        break;
    }
  }
}

}  // namespace kob
