// A shared library opened when a part of the program first needs it.
#include "platform/lazylib.h"

#include <dlfcn.h>

namespace kob {

lazylib::lazylib(const char* soname, std::initializer_list<const char*> functions)
    : soname_(soname), names_(functions), fns_(functions.size(), nullptr) {}

bool lazylib::load() {
  std::call_once(once_, [this] {
    // Local: its symbols serve only the rows of its table, never another library's lookups.
    void* h = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = ::dlerror();
      why_ = std::string(soname_) + ": " + (e ? e : "not found");
      return;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
      fns_[i] = ::dlsym(h, names_[i]);
      if (!fns_[i]) {
        why_ = std::string(soname_) + ": " + names_[i] + " missing";
        return;
      }
    }
    ok_ = true;
  });
  return ok_;
}

}  // namespace kob
