// The real back ends of the CW link: the serial port of KOB_SERIAL, the thread timer, KOB_KEYLINE.
#pragma once
#include "cw/cwstate.h"

namespace kob {

// The environment must outlive what the factories open.
cwdevices cw_realdevices(const environment& env, buzzer* tone);

}  // namespace kob
