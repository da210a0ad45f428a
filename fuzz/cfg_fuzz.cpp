// Fuzz target: configuration files and conversion tables on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "cfg/cfgread.h"
#include "cfg/cnvtable.h"
#include "platform/console.h"
#include "platform/dospath.h"
#include "platform/textscreen.h"

namespace {

using kobfuzz::check;

kob::dosfile memfile(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer; one byte of 0x1A reads as the same empty text.
  static const uint8_t empty = 0x1A;
  if (size == 0) data = &empty, size = 1;
  return kob::dosfile(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
}

void checkrecord(const kob::cfgdata& c, const kob::logrec& d) {
  for (int f = 0; f < kob::logfield_count; ++f) check(d.get(f).size() <= 55);
  check(c.notes.size() <= kob::cfg_notes);
  check(c.cnvtab.count >= 0 && c.cnvtab.count <= kob::cnv_limit);
  check(c.uzcount <= kob::cfg_lists && c.emtcount <= kob::cfg_lists && c.emccount <= kob::cfg_lists);
  check(c.ttp >= 1 && c.ttp <= 25 && c.mln >= 11 && c.mln <= 26 && c.lsz >= 100 && c.lsz <= 65535);
  for (const std::string& s : c.uz) check(s.size() <= 79);
  for (const std::string& s : c.email) check(s.size() <= 123);
  for (const std::string& s : c.rmem) check(s.size() <= 79);
  // The initial texts are literals, UTF-8 in this build and longer than their Shift-JIS bytes.
  static const kob::cfgdata fresh;
  check(c.nen == fresh.nen || c.nen.size() <= 9);
  check(c.cst == fresh.cst || c.cst.size() <= 35);
  check(c.cal.size() <= 23 && c.ken.size() <= 63);
  for (int8_t v : c.cwp) check(v >= 0 && v <= 9);
  // The contest's rules: parts in order, each a real span; categories with a code.
  const auto& period = c.rules.period;
  for (size_t i = 0; i < period.size(); ++i)
    check(period[i].start >= 0 && period[i].start < period[i].end && (i == 0 || period[i - 1].end <= period[i].start));
  for (const auto& cat : c.rules.categories) check(!cat.code.empty());
  check(kob::exch_check(c.rules.exch, "13M").ok || !kob::exch_check(c.rules.exch, "13M").why.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kob::textscreen scr;
  kob::console con(scr);
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // The bytes as a configuration file, read twice as two files of one run.
  {
    kob::cfgdata cfg;
    kob::logrec defaults;
    for (int pass = 0; pass < 2; ++pass) {
      kob::dosfile f = memfile(data, size);
      if (!f) return 0;
      kob::cfg_readfile(cfg, con, f, defaults);
    }
    kob::cfg_layout(cfg);
    checkrecord(cfg, defaults);
    check(kob::cnv_lookup(cfg.cnvtab, text.substr(0, 12)).size() == 6);
  }

  // The bytes as the table lines after "CNV=STRT", looked up with pieces of themselves.
  {
    kob::cnvtable t;
    kob::dosfile f = memfile(data, size);
    if (!f) return 0;
    kob::cnv_load(t, con, f);
    check(t.count <= kob::cnv_limit);
    for (size_t at = 0; at < size && at < 64; at += 8) check(kob::cnv_lookup(t, text.substr(at, 10)).size() == 6);
    kob::cnv_drop(t, con);
    check(t.count == 0 && !t.entries);
  }
  return 0;
}
