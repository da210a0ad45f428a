// libmosquitto, opened when the network link starts: the functions the link calls, one row each.
#include <mosquitto.h>

#include "net/mosquittocalls.h"
#include "platform/lazylib.h"

using kob_on_status = void (*)(struct mosquitto*, void*, int);
using kob_on_message = void (*)(struct mosquitto*, void*, const struct mosquitto_message*);
using kob_on_password = int (*)(char*, int, int, void*);

#define KOB_MOSQUITTO(X)                                                                             \
  X(int, mosquitto_connect_async, (struct mosquitto * a, const char* b, int c, int d), (a, b, c, d)) \
  X(void, mosquitto_connect_callback_set, (struct mosquitto * a, kob_on_status b), (a, b))           \
  X(void, mosquitto_destroy, (struct mosquitto * a), (a))                                            \
  X(int, mosquitto_disconnect, (struct mosquitto * a), (a))                                          \
  X(void, mosquitto_disconnect_callback_set, (struct mosquitto * a, kob_on_status b), (a, b))        \
  X(int, mosquitto_lib_init, (void), ())                                                             \
  X(int, mosquitto_loop_misc, (struct mosquitto * a), (a))                                           \
  X(int, mosquitto_loop_read, (struct mosquitto * a, int b), (a, b))                                 \
  X(int, mosquitto_loop_write, (struct mosquitto * a, int b), (a, b))                                \
  X(void, mosquitto_message_callback_set, (struct mosquitto * a, kob_on_message b), (a, b))          \
  X(struct mosquitto*, mosquitto_new, (const char* a, bool b, void* c), (a, b, c))                   \
  X(int, mosquitto_publish,                                                                          \
    (struct mosquitto * a, int* b, const char* c, int d, const void* e, int f, bool g),             \
    (a, b, c, d, e, f, g))                                                                           \
  X(void, mosquitto_publish_callback_set, (struct mosquitto * a, kob_on_status b), (a, b))           \
  X(int, mosquitto_socket, (struct mosquitto * a), (a))                                              \
  X(int, mosquitto_subscribe, (struct mosquitto * a, int* b, const char* c, int d), (a, b, c, d))    \
  X(int, mosquitto_tls_insecure_set, (struct mosquitto * a, bool b), (a, b))                         \
  X(int, mosquitto_tls_opts_set, (struct mosquitto * a, int b, const char* c, const char* d),        \
    (a, b, c, d))                                                                                    \
  X(int, mosquitto_tls_set,                                                                          \
    (struct mosquitto * a, const char* b, const char* c, const char* d, const char* e,               \
     kob_on_password f),                                                                             \
    (a, b, c, d, e, f))                                                                              \
  X(int, mosquitto_username_pw_set, (struct mosquitto * a, const char* b, const char* c), (a, b, c)) \
  X(bool, mosquitto_want_write, (struct mosquitto * a), (a))

KOB_LAZY_LIBRARY(KOB_MOSQUITTO, KOB_SONAME_MOSQUITTO, mosquitto_load)
