// The one way a run ends: unwinding to main with the status.
#include "term/wayout.h"

namespace kob {

void leave(wayout& w, int status) {
  w.status = status;
  throw leaving{status};
}

void fatal(wayout& w, std::string_view message) {
  w.message = std::string(message);
  leave(w, 1);
}

}  // namespace kob
