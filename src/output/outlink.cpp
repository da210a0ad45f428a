// The way out of the output screens.
#include "output/outlink.h"

#include <cstdlib>

namespace kob {

void out_fatal(const outlink& link, std::string_view message) {
  if (link.fatal) link.fatal(message);
  std::_Exit(1);
}

}  // namespace kob
