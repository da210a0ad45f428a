// The logger's main sequence on the real terminal.
#pragma once

namespace kob {
int kobmain(int argc, char** argv);
}
