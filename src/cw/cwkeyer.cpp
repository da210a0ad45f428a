// The KOB_CWKEYER setting read and its keyer opened.
#include "cw/cwkeyer.h"

#include "cw/cwdaemon.h"

namespace kob {
namespace {

constexpr std::string_view cwdaemon_word = "cwdaemon";
constexpr const char* cwdaemon_default_host = "127.0.0.1";

}  // namespace

std::optional<cwkeyerspec> cwkeyer_parse(std::string_view setting) {
  if (setting.substr(0, cwdaemon_word.size()) != cwdaemon_word) return std::nullopt;
  std::string_view rest = setting.substr(cwdaemon_word.size());
  cwkeyerspec s{cwkeyerspec::kind::cwdaemon, cwdaemon_default_host, cwdaemon_default_port};
  if (rest.empty()) return s;
  if (rest[0] != ':') return std::nullopt;
  rest.remove_prefix(1);
  size_t colon = rest.rfind(':');
  std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
  if (host.empty()) return std::nullopt;
  s.host = host;
  if (colon != std::string_view::npos) {
    std::string_view port = rest.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    s.port = port;
  }
  return s;
}

std::unique_ptr<serialdev> cwkeyer_open(const cwkeyerspec& spec) {
  switch (spec.how) {
    case cwkeyerspec::kind::cwdaemon: return cwdaemonline::open(spec.host, spec.port);
  }
  return nullptr;
}

}  // namespace kob
