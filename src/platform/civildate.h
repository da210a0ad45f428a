// Dates of the proleptic Gregorian calendar as day counts and back, by eras of 400 years.
#pragma once
#include <cstdint>

namespace kob {

struct civildate {
  int year, month, day;
};

// Days since 1970-01-01 (negative before it).
int64_t civil_days(int year, int month, int day);
civildate civil_date(int64_t days);

}  // namespace kob
