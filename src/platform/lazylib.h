// A shared library opened when a part of the program first needs it, not when the program
// starts: a command-line export, or a logger without a radio, a network or a printer, never maps
// Hamlib, Mosquitto, ALSA or CUPS (and the forty libraries behind them).
//
// Each such library has a file of its own (src/rig/hamlibcalls.cpp and the like) with one table
// row per function the program calls in it: the row defines the function under its own name, so
// the code that calls it stays as it was, and names it for the check at load time. A function
// the program starts to call is one more row there; the linker names a missing one.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace kob {

class lazylib {
 public:
  lazylib(const char* soname, std::initializer_list<const char*> functions);
  lazylib(const lazylib&) = delete;
  lazylib& operator=(const lazylib&) = delete;

  // Opens the library and finds every function of its table, once; false when it is not
  // installed or lacks one, why() then says which.
  bool load();
  const std::string& why() const { return why_; }
  // The function at index i of the table; only after load() gave true.
  void* fn(size_t i) const { return fns_[i]; }

 private:
  const char* soname_;
  std::vector<const char*> names_;
  std::vector<void*> fns_;
  std::once_flag once_;
  bool ok_ = false;
  std::string why_;
};

}  // namespace kob

// The rows of a library's table: X(return type, name, (parameters), (arguments)).
#define KOB_LAZY_INDEX(r, name, params, args) lazy_##name,
#define KOB_LAZY_NAME(r, name, params, args) #name,
// The function itself: the library's one, found when the library was loaded.
#define KOB_LAZY_DEFINE(r, name, params, args)                                              \
  extern "C" r name params {                                                                \
    return reinterpret_cast<decltype(&name)>(lazy_library().fn(lazy_##name)) args;          \
  }
// A library's whole file: its table's indexes, the one lazylib of the process (as the dynamic
// loader keeps one copy of a library), every function of the table, and loader(why), which opens
// it and says why not.
#define KOB_LAZY_LIBRARY(ROWS, soname, loader)                                              \
  namespace {                                                                               \
  enum { ROWS(KOB_LAZY_INDEX) };                                                            \
  kob::lazylib& lazy_library() {                                                            \
    static kob::lazylib lib(soname, {ROWS(KOB_LAZY_NAME)});                                 \
    return lib;                                                                             \
  }                                                                                         \
  }                                                                                         \
  ROWS(KOB_LAZY_DEFINE)                                                                     \
  namespace kob {                                                                           \
  bool loader(std::string& why) {                                                           \
    if (lazy_library().load()) return true;                                                 \
    why = lazy_library().why();                                                             \
    return false;                                                                           \
  }                                                                                         \
  }
