// The exports of the log for today's programs.
#pragma once

namespace kob {

enum class exportkind { adif, cabrillo, csv, r2, adx };

}  // namespace kob
