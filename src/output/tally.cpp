// The tally over the work copy: three sort orders, two marking passes and the points rules.
#include "output/tally.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <tuple>

#include "logstore/bandtab.h"
#include "cfg/logrec.h"
#include "logstore/multkey.h"
#include "logstore/points.h"
#include "logstore/logline.h"
#include "term/sjtext.h"

namespace kob {
namespace {

std::span<dupeentry> tallied(logstore& log) {
  return {log.work.data(), std::min<size_t>(log.logcount, log.work.size())};
}

int bandof(const dupeentry& e) { return e.band() & ~band_cwflag & 0xFF; }

bool before(const dupeentry& a, const dupeentry& b, workorder order) {
  switch (order) {
    case workorder::record:
      return a.recno() < b.recno();
    case workorder::dupe:
      return std::make_tuple(a.flag(), a.band(), a.call(), a.recno()) <
             std::make_tuple(b.flag(), b.band(), b.call(), b.recno());
    case workorder::mult: {
      if (a.flag() != b.flag()) return static_cast<uint8_t>(a.flag()) < static_cast<uint8_t>(b.flag());
      if (bandof(a) != bandof(b)) return bandof(a) < bandof(b);
      int c = std::memcmp(a.b.data() + dupe::key, b.b.data() + dupe::key, dupe::keylen);
      if (c != 0) return c < 0;
      return a.recno() < b.recno();
    }
  }
  return false;
}

void blankkey(dupeentry& e) { std::fill_n(e.b.begin() + dupe::key, dupe::keylen, ' '); }

}  // namespace

void work_fill(logstore& log) {
  size_t n = std::min<size_t>(log.logcount, log.dupetable.size());
  if (log.work.size() < n) log.work.resize(n);
  std::copy_n(log.dupetable.begin(), n, log.work.begin());
}

void work_sort(logstore& log, workorder order) {
  auto w = tallied(log);
  std::sort(w.begin(), w.end(),
            [order](const dupeentry& a, const dupeentry& b) { return before(a, b, order); });
}

void dupe_mark(logstore& log) {
  work_sort(log, workorder::dupe);
  auto w = tallied(log);
  if (w.empty()) return;
  dupeentry* ref = &w[0];
  for (size_t i = 1; i < w.size(); ++i) {
    dupeentry& e = w[i];
    if (e.call() == ref->call() && e.band() == ref->band() && e.flag() == dupeflag::counts &&
        ref->flag() == dupeflag::counts) {
      e.setflag(dupeflag::dupe);
      blankkey(e);
    } else {
      ref = &e;
    }
  }
}

void mult_mark(logstore& log) {
  work_sort(log, workorder::mult);
  auto w = tallied(log);
  if (w.empty()) return;
  dupeentry* ref = &w[0];
  for (size_t i = 1; i < w.size(); ++i) {
    dupeentry& e = w[i];
    if (e.key() == ref->key() && bandof(e) == bandof(*ref) && e.flag() == dupeflag::counts &&
        ref->flag() == dupeflag::counts) {
      blankkey(e);
    } else {
      ref = &e;
    }
  }
}

int tally_valid(const logstore& log) {
  size_t n = std::min<size_t>(log.logcount, log.work.size());
  return static_cast<int>(std::count_if(log.work.begin(), log.work.begin() + static_cast<long>(n),
                                        [](const dupeentry& e) { return e.flag() == dupeflag::counts; }));
}

int tally_newmults(logstore& log) {
  auto w = tallied(log);
  for (dupeentry& e : w)
    if (e.key()[0] == ' ' || e.flag() != dupeflag::counts) e.setflag(dupeflag::nomult);
  work_sort(log, workorder::mult);
  auto first_z = std::find_if(w.begin(), w.end(),
                              [](const dupeentry& e) { return e.flag() == dupeflag::nomult; });
  return static_cast<int>(first_z - w.begin());
}

char qsopoints(const cfgdata& cfg, const logstore& log, int i, std::string_view line) {
  return static_cast<char>('0' + contact_points(cfg, log.work[static_cast<size_t>(i)], line));
}

}  // namespace kob
