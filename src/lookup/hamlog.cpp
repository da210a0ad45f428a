// The HAMLOG database lookup.
#include "lookup/hamlog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "lookup/bytes.h"
#include "lookup/hamdecode.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr uint8_t hamlog_line_attr = 0xE1;  // white

// A fixed-width text field as "%-n.ns" shows it: up to a zero byte, padded with blanks.
std::string field(const uint8_t* p, int n) {
  std::string s;
  for (int i = 0; i < n && p[i] != 0; ++i) s += static_cast<char>(p[i]);
  s.resize(n, ' ');
  return s;
}

char mark(uint8_t c) { return c == 0 ? ' ' : static_cast<char>(c); }

}  // namespace

int hamlog_init(hamlogstate& h, ndxreader& x, const cfgdata& c, machine& m) {
  conprintf(m, "HAN=\x1b[36m%s\x1b[m 読込中。\n", c.han.c_str());
  h.ndx = c.han;
  if (ndx_open(x, m.env, c.han) != 0) {
    m.con.write("    読込失敗。ハムログのデータを検索出来ません。(open)\n");
    h.dbs_usable = h.dbr_usable = false;
    return 1;
  }
  ndx_close(x);
  h.dbs = c.has;
  h.dbr = c.har;
  h.dbr_usable = false;
  conprintf(m, "HAS=\x1b[36m%s\x1b[m 読込中。", c.has.c_str());
  rofile f = rofile::open(m.env, h.dbs);
  if (!f) {
    h.dbs_usable = false;
    m.con.write("\n    読込失敗。ハムログのデータを検索出来ません。(open)\n");
    return 1;
  }
  uint8_t b[dbshdr::size];
  long got = f.read_at(0, b, sizeof b);
  if (got != dbshdr::size || b[dbshdr::version] != dbs_version) {
    h.dbs_usable = false;
    m.con.write(got != dbshdr::size ? "\n    読込失敗。ハムログのデータを検索出来ません。(read)\n"
                                    : "\n    読込失敗。ハムログのデータを検索出来ません。(形式違い)\n");
    return 1;
  }
  h.hdr = dbsheader_read(b);
  h.dbs_usable = true;
  conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(h.hdr.count));
  conprintf(m, "HAR=\x1b[36m%s\x1b[m 読込中。\n", c.har.c_str());
  if (!rofile::open(m.env, h.dbr)) {
    m.con.write("    読込失敗。ハムログデータの一部(ＱＴＨ)を表示出来ません。(hamlogdbr open)\n");
    return 0;
  }
  h.dbr_usable = true;
  return 0;
}

std::string hamlog_line(hamlogstate& h, int32_t n) {
  if (!h.dbs_usable || !h.dbsf || n < 1 || static_cast<uint32_t>(n) > h.hdr.count) return {};
  hamrecbytes r{};
  // A record size other than 58 positions the records; the fields stay where they are, and no
  // more than the record buffer is read.
  size_t want = h.hdr.recsize < hamrec::size ? h.hdr.recsize : hamrec::size;
  if (want == 0 ||
      h.dbsf.read_at(dbs_offset(h.hdr, static_cast<uint32_t>(n)), r.data(), want) !=
          static_cast<long>(want)) {
    h.dbsf.close();
    h.dbs_usable = false;
    return {};
  }
  std::string qth;
  uint32_t ptr = le32(&r[hamrec::text]);
  if (ptr != 0 && h.dbr_usable && h.dbrf) {
    uint8_t t[hamlog_textbuf];
    long got = h.dbrf.read_at(ptr, t, sizeof t);
    if (got >= hamtext::text) {
      long len = t[hamtext::qthlen] + t[hamtext::rm1len] + t[hamtext::rm2len];
      if (got >= len + hamtext::text)
        qth = padcopy(std::string_view(reinterpret_cast<const char*>(t + hamtext::text),
                                       static_cast<size_t>(len)),
                      hamlog_qthw);
    }
  }
  r[hamrec::year] &= 0x7F;
  std::string line = hamrec_date(&r[hamrec::year]);
  line += ' ';
  line += hamrec_time(&r[hamrec::hour]);
  line += ' ';
  line += hamfreq_decode(&r[hamrec::freq], hamrec_freqw);
  line += field(&r[hamrec::mode], hamrec_modew);
  line += ' ';
  line += field(&r[hamrec::name], hamrec_namew);
  line += ' ';
  line += field(&r[hamrec::code], hamrec_codew);
  line += ' ';
  line += qth;
  line += ' ';
  line += mark(r[hamrec::qsl1]);
  line += mark(r[hamrec::qsl3]);
  return line;
}

std::string hamlog_name(hamlogstate& h, ndxreader& x, machine& m, std::string_view call) {
  if (!h.dbs_usable || call.empty() || call[0] == ' ') return {};
  std::vector<int32_t> found;
  if (ndx_open(x, m.env, h.ndx) != 0) return {};
  int count = ndx_find(x, padcopy(call, 6), found, hamlog_maxmatches);
  ndx_close(x);
  rofile f = rofile::open(m.env, h.dbs);
  if (!f) return {};
  // The newest contact that has a name: records are appended, so the highest number.
  std::sort(found.begin(), found.begin() + std::max(count, 0));
  for (int i = count - 1; i >= 0; --i) {
    int32_t n = found[static_cast<size_t>(i)];
    if (n < 1 || static_cast<uint32_t>(n) > h.hdr.count) continue;
    char name[hamrec_namew];
    if (f.read_at(dbs_offset(h.hdr, static_cast<uint32_t>(n)) + hamrec::name, name, sizeof name) !=
        static_cast<long>(sizeof name))
      return {};
    std::string s = rtrimmed(std::string_view(name, sizeof name));
    if (!s.empty() && s[0] != ' ') return s;
  }
  return {};
}

int hamlog_lookup(hamlogstate& h, ndxreader& x, const cfgdata& c, machine& m, const logrec& page) {
  int top = c.hap - 1, height = hamlog_rows(c);
  if (height < 1) return 0;
  fill_char(m, 0, top, 79, top + height - 1, ' ');
  std::string_view call = page.get(f_call);
  if (call.empty() || call[0] == ' ') return 0;
  std::vector<int32_t> found;
  if (ndx_open(x, m.env, h.ndx) != 0) return 0;
  int count = ndx_find(x, padcopy(call, 6), found, hamlog_maxmatches);
  ndx_close(x);
  if (count < 1) return count;
  if (h.dbs_usable) {
    h.dbsf = rofile::open(m.env, h.dbs);
    if (!h.dbsf) h.dbs_usable = false;
  }
  if (h.dbr_usable) {
    h.dbrf = rofile::open(m.env, h.dbr);
    if (!h.dbrf) h.dbr_usable = false;
  }
  auto show = [&](int row, int i) { putstr_at(m, 1, top + row, hamlog_line(h, found[i]), hamlog_line_attr); };
  show(0, 0);
  if (count > height) {
    for (int row = 1; row < height; ++row) show(row, count - height + row);
  } else {
    for (int i = 1; i < count; ++i) show(i, i);
  }
  h.dbsf.close();
  h.dbrf.close();
  return count;
}

}  // namespace kob
