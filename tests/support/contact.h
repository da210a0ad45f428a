// Test helper: a contact with the fields the log-store and entry tests vary, the rest empty.
#pragma once
#include <string_view>

#include "cfg/logrec.h"

namespace kob::testing {

inline logrec contact(std::string_view call, std::string_view freq, std::string_view mode,
                      std::string_view rcvd, std::string_view csd) {
  logrec r;
  for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
  r.set(f_call, call);
  r.set(f_freq, freq);
  r.set(f_mode, mode);
  r.set(f_rcvdno, rcvd);
  r.set(f_csd, csd);
  return r;
}

}  // namespace kob::testing
