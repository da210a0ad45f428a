// The KOB_CWKEYER setting read and its keyer opened.
#include "cw/cwkeyer.h"

#include "cw/cwdaemon.h"
#include "cw/winkeyer.h"

namespace kob {
namespace {

constexpr std::string_view cwdaemon_word = "cwdaemon";
constexpr const char* cwdaemon_default_host = "127.0.0.1";
constexpr std::string_view winkeyer_word = "winkeyer:";
constexpr int weight_min = 10, weight_max = 90;

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<cwkeyerspec> winkeyer_parse(std::string_view rest) {
  cwkeyerspec s{cwkeyerspec::kind::winkeyer, std::string(rest), "", wk::weight_even};
  // A device name may hold colons itself (/dev/serial/by-path/...): only digits at the end weigh.
  size_t colon = rest.rfind(':');
  if (colon != std::string_view::npos && all_digits(rest.substr(colon + 1))) {
    int w = std::stoi(std::string(rest.substr(colon + 1, 3)));
    if (rest.size() - colon - 1 > 2 || w < weight_min || w > weight_max) return std::nullopt;
    s.weight = w;
    s.host = rest.substr(0, colon);
  }
  if (s.host.empty()) return std::nullopt;
  return s;
}

}  // namespace

std::optional<cwkeyerspec> cwkeyer_parse(std::string_view setting) {
  if (setting.substr(0, winkeyer_word.size()) == winkeyer_word)
    return winkeyer_parse(setting.substr(winkeyer_word.size()));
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
    if (!all_digits(port)) return std::nullopt;
    s.port = port;
  }
  return s;
}

std::unique_ptr<serialdev> cwkeyer_open(const cwkeyerspec& spec) {
  switch (spec.how) {
    case cwkeyerspec::kind::winkeyer: return winkeyer::open(winkeyerspec{spec.host, spec.weight});
    case cwkeyerspec::kind::cwdaemon: return cwdaemonline::open(spec.host, spec.port);
  }
  return nullptr;
}

}  // namespace kob
