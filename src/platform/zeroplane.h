// A fixed run of values that starts as zeros and takes its memory from the system only where it
// is written: calloc of a large block maps fresh pages, already zero, without clearing them, so a
// run that never draws (an export from a script) never touches the graphics layer's megabytes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace kob {

template <class T>
class zeroplane {
  static_assert(std::is_trivial_v<T>, "all-zero bytes must be a value of T");

 public:
  explicit zeroplane(size_t n) : p_(static_cast<T*>(std::calloc(n, sizeof(T)))), n_(n) {
    if (!p_) throw std::bad_alloc();
  }
  zeroplane(const zeroplane& o) : zeroplane(o.n_) { std::copy(o.begin(), o.end(), begin()); }
  zeroplane& operator=(const zeroplane& o) {
    if (this != &o) *this = zeroplane(o);
    return *this;
  }
  zeroplane(zeroplane&&) noexcept = default;
  zeroplane& operator=(zeroplane&&) noexcept = default;
  T* data() { return p_.get(); }
  const T* data() const { return p_.get(); }
  T* begin() { return p_.get(); }
  T* end() { return p_.get() + n_; }
  const T* begin() const { return p_.get(); }
  const T* end() const { return p_.get() + n_; }
  size_t size() const { return n_; }
  T& operator[](size_t i) { return p_.get()[i]; }
  const T& operator[](size_t i) const { return p_.get()[i]; }

 private:
  struct freer {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, freer> p_;
  size_t n_;
};

}  // namespace kob
