// CUPS, opened when a print job first goes to a queue: the functions the printer calls, one row each.
#include <cups/cups.h>

#include "platform/cupscalls.h"
#include "platform/lazylib.h"

// Names the CUPS functions the printer needs in one table, which the last line hands to
// KOB_LAZY_LIBRARY together with the library's soname and cups_load. A row holds the return type,
// the function name, the parameter list and the same parameters as bare arguments. Types and order
// must agree with cups/cups.h, or a call would pass wrong values.
#define KOB_CUPS(X)                                                                                 \
  X(ipp_status_t, cupsCancelJob2, (http_t * a, const char* b, int c, int d), (a, b, c, d))         \
  X(int, cupsCreateJob, (http_t * a, const char* b, const char* c, int d, cups_option_t* e),       \
    (a, b, c, d, e))                                                                                \
  X(ipp_status_t, cupsFinishDocument, (http_t * a, const char* b), (a, b))                         \
  X(void, cupsFreeDests, (int a, cups_dest_t* b), (a, b))                                          \
  X(cups_dest_t*, cupsGetNamedDest, (http_t * a, const char* b, const char* c), (a, b, c))         \
  X(http_status_t, cupsStartDocument,                                                               \
    (http_t * a, const char* b, int c, const char* d, const char* e, int f), (a, b, c, d, e, f))   \
  X(http_status_t, cupsWriteRequestData, (http_t * a, const char* b, size_t c), (a, b, c))

KOB_LAZY_LIBRARY(KOB_CUPS, KOB_SONAME_CUPS, cups_load)
