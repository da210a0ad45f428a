// Hamlib, opened when the rig link starts: the functions the rig link calls, one row each.
#include <hamlib/rig.h>

#include "platform/lazylib.h"
#include "rig/hamlibcalls.h"

// Lists the Hamlib functions that riglink.cpp calls, one row each for a macro passed in as X. A
// row holds the return type, the name, the parameter list and the same parameters again as call
// arguments, so the letters in the last two must agree in name and order. The types follow the
// declarations in hamlib/rig.h.
#define KOB_HAMLIB(X)                                                                          \
  X(int, rig_cleanup, (RIG * a), (a))                                                         \
  X(int, rig_close, (RIG * a), (a))                                                           \
  X(int, rig_get_freq, (RIG * a, vfo_t b, freq_t * c), (a, b, c))                             \
  X(int, rig_get_mode, (RIG * a, vfo_t b, rmode_t * c, pbwidth_t * d), (a, b, c, d))          \
  X(RIG*, rig_init, (rig_model_t a), (a))                                                     \
  X(int, rig_open, (RIG * a), (a))                                                            \
  X(rmode_t, rig_parse_mode, (const char* a), (a))                                            \
  X(int, rig_send_morse, (RIG * a, vfo_t b, const char* c), (a, b, c))                        \
  X(int, rig_set_conf, (RIG * a, token_t b, const char* c), (a, b, c))                        \
  X(void, rig_set_debug, (enum rig_debug_level_e a), (a))                                     \
  X(int, rig_set_freq, (RIG * a, vfo_t b, freq_t c), (a, b, c))                               \
  X(int, rig_set_level, (RIG * a, vfo_t b, setting_t c, value_t d), (a, b, c, d))             \
  X(int, rig_set_mode, (RIG * a, vfo_t b, rmode_t c, pbwidth_t d), (a, b, c, d))              \
  X(int, rig_set_ptt, (RIG * a, vfo_t b, ptt_t c), (a, b, c))                                 \
  X(int, rig_stop_morse, (RIG * a, vfo_t b), (a, b))                                          \
  X(const char*, rig_strrmode, (rmode_t a), (a))                                              \
  X(token_t, rig_token_lookup, (RIG * a, const char* b), (a, b))

KOB_LAZY_LIBRARY(KOB_HAMLIB, KOB_SONAME_HAMLIB, hamlib_load)
