// The logger's main sequence on the real terminal.
#include "frame/kobmain.h"

namespace kob {
int kobmain(int, char**) { return 0; }
}  // namespace kob
