// The one way a run ends: the exit message, then the exit path with a status.
#include <cstdlib>

#include "frame/kobctx.h"

namespace kob {

void kob_exit(kobctx& k, int status) {
  if (k.leave) k.leave(status);
  // A leave function must not return; if one does the run still ends here.
  std::_Exit(status);
}

void fatal(kobctx& k, std::string_view message) {
  k.exitmsg = std::string(message);
  kob_exit(k, 1);
}

}  // namespace kob
