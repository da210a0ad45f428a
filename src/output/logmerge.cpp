// The merged work log: every station's records sorted by their stamps and numbered 1 on.
#include "output/logmerge.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "cfg/logrec.h"
#include "logstore/dupecheck.h"
#include "logstore/logline.h"

namespace kob {
namespace {

struct source {
  std::array<int, 5> stamp;    // year, month, day, hour, minute
  std::string_view station;
  int recno;                   // in the station's own log
  std::string_view line;
};

// A stamp field's value: its digits, blanks skipped (a blank field is 0).
int number(std::string_view field) {
  int v = 0;
  for (char c : field)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

std::array<int, 5> stamp_of(std::string_view line) {
  std::array<int, 5> s{};
  const int fields[5] = {f_year, f_month, f_day, f_hour, f_minute};
  for (int i = 0; i < 5; ++i) s[static_cast<size_t>(i)] = number(linefield(line, fields[i]));
  return s;
}

}  // namespace

int merge_count(const logstore& log) { return log.logcount + static_cast<int>(log.peers.size()); }

const char* merge_build(mergedlog& m, const logstore& log, const logrecords& local, const cfgdata& cfg,
                        std::string_view station) {
  if (merge_count(log) > merge_max) return msg_merge_size;
  std::vector<source> all;
  all.reserve(static_cast<size_t>(merge_count(log)));
  for (int n = 1; n <= log.logcount; ++n) {
    std::string_view l = local.line(n);
    all.push_back({stamp_of(l), station, n, l});
  }
  // The link never keeps this station's own records among the others; should an old side file
  // hold some, the local log stands for them.
  for (const peerrec& p : log.peers)
    if (p.station != station) all.push_back({stamp_of(p.line), p.station, p.recno, p.line});
  std::sort(all.begin(), all.end(), [](const source& a, const source& b) {
    return std::tie(a.stamp, a.station, a.recno) < std::tie(b.stamp, b.station, b.recno);
  });

  m.log.logcount = static_cast<uint16_t>(all.size());
  m.log.dupetable.assign(all.size() + 1, dupeentry{});
  m.recs.lines.clear();
  m.recs.stations.clear();
  m.recs.lines.reserve(all.size());
  m.recs.stations.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const source& s = all[i];
    int n = static_cast<int>(i) + 1;
    m.log.dupetable[i] = dupe_make(cfg, n, s.line);
    m.recs.lines.push_back(s.line);
    m.recs.stations.emplace_back(s.station);
  }
  return nullptr;
}

const char* runlog_read(runlog& r, const cfgdata& cfg, std::optional<std::string_view> merged_as) {
  logstore& local = *r.log;
  if (const char* m = logrecords_read(r.localrecs, local, cfg)) return m;
  if (!merged_as) return nullptr;
  r.merged.emplace(local.env);
  if (const char* m = merge_build(*r.merged, local, r.localrecs, cfg, *merged_as)) return m;
  r.log = &r.merged->log;
  r.recs = &r.merged->recs;
  return nullptr;
}

}  // namespace kob
