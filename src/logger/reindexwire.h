// HAMLOG's index rebuilt from the command line ("kob --hamlog-reindex"), without a screen.
#pragma once

namespace kob {

// The rebuild of HAN= from HAS= of the station's configuration, found as the logger finds it;
// 0 with the result on standard output, else 1 with the message on standard error.
int reindex_main(int argc, char** argv);

}  // namespace kob
