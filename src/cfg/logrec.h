// One contact: twenty Shift-JIS text fields and the hidden remarks 2, as the entry pages hold them.
#pragma once
#include <array>
#include <cstring>
#include <string_view>

namespace kob {

// Field numbers of a contact, in the order of the entry form.
enum logfield : int {
  f_call, f_portable, f_year, f_month, f_day, f_hour, f_minute, f_hisrst, f_sentno, f_myrst,
  f_rcvdno, f_freq, f_mode, f_code, f_grid, f_name, f_qth, f_qsl, f_remarks, f_csd, f_remarks2,
  logfield_count
};

inline constexpr int logfield_slot = 56;  // 55 bytes of text and the terminator

struct logrec {
  std::array<std::array<char, logfield_slot>, logfield_count> f{};

  std::string_view get(int field) const { return f[field].data(); }
  // Stores at most 55 bytes; the caller fits widths (padcopy) where a width matters.
  void set(int field, std::string_view text) {
    size_t n = text.size() < logfield_slot - 1 ? text.size() : logfield_slot - 1;
    std::memcpy(f[field].data(), text.data(), n);
    f[field][n] = '\0';
  }
  char* data(int field) { return f[field].data(); }
};

}  // namespace kob
