// The real back ends of the CW link, opened only when cw_start asks for them.
#include "cw/cwdevices.h"

namespace kob {

cwdevices cw_realdevices(const environment& env, buzzer* tone) {
  cwdevices d;
  d.serial = [&env] { return serial_open(env.get("KOB_SERIAL").value_or("/dev/ttyS0")); };
  d.timer = [] { return std::unique_ptr<itimer>(std::make_unique<threadtimer>()); };
  d.keyingline = [&env] { return keyline_open(env); };
  d.tone = tone;
  return d;
}

}  // namespace kob
