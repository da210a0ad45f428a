// ALSA, opened when a sound first plays: the functions the side tone, the voice player and the
// recorder call, one row each.
#include <alsa/asoundlib.h>

#include "platform/alsacalls.h"
#include "platform/lazylib.h"

#define KOB_ALSA(X)                                                                               \
  X(int, snd_lib_error_set_handler, (snd_lib_error_handler_t a), (a))                            \
  X(int, snd_pcm_close, (snd_pcm_t * a), (a))                                                    \
  X(int, snd_pcm_drop, (snd_pcm_t * a), (a))                                                     \
  X(int, snd_pcm_get_params, (snd_pcm_t * a, snd_pcm_uframes_t * b, snd_pcm_uframes_t * c),      \
    (a, b, c))                                                                                    \
  X(int, snd_pcm_nonblock, (snd_pcm_t * a, int b), (a, b))                                       \
  X(int, snd_pcm_open, (snd_pcm_t * *a, const char* b, snd_pcm_stream_t c, int d), (a, b, c, d)) \
  X(int, snd_pcm_prepare, (snd_pcm_t * a), (a))                                                  \
  X(snd_pcm_sframes_t, snd_pcm_readi, (snd_pcm_t * a, void* b, snd_pcm_uframes_t c), (a, b, c))  \
  X(int, snd_pcm_recover, (snd_pcm_t * a, int b, int c), (a, b, c))                              \
  X(int, snd_pcm_set_params,                                                                      \
    (snd_pcm_t * a, snd_pcm_format_t b, snd_pcm_access_t c, unsigned int d, unsigned int e,      \
     int f, unsigned int g),                                                                      \
    (a, b, c, d, e, f, g))                                                                        \
  X(int, snd_pcm_start, (snd_pcm_t * a), (a))                                                    \
  X(int, snd_pcm_wait, (snd_pcm_t * a, int b), (a, b))                                           \
  X(snd_pcm_sframes_t, snd_pcm_writei, (snd_pcm_t * a, const void* b, snd_pcm_uframes_t c),      \
    (a, b, c))

KOB_LAZY_LIBRARY(KOB_ALSA, KOB_SONAME_ALSA, alsa_load)
