// The code table: start-up check, records, code to record and code to QTH.
#include "lookup/codetab.h"

#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int qth_width = 28;  // the QTH field of the entry page
constexpr int code_width = 6;

// An index is tried by opening and closing it.
bool index_opens(ndxreader& x, const environment& env, const std::string& path) {
  bool ok = ndx_open(x, env, path) == 0;
  ndx_close(x);
  return ok;
}

}  // namespace

int alljainit(codestate& s, ndxreader& x, const cfgdata& c, machine& m) {
  s.ajd = c.ajd;
  s.cdn = c.cdn;
  s.fhn = c.fhn;
  s.usable = false;
  s.hdr = {};
  conprintf(m, "FHN=\x1b[36m%s\x1b[m 読込中。\n", c.fhn.c_str());
  bool fhed = index_opens(x, m.env, c.fhn);
  if (!fhed) m.con.write("    読込失敗。市群区町村コードスクロール選択を利用出来ません。\n");
  conprintf(m, "CDN=\x1b[36m%s\x1b[m 読込中。\n", c.cdn.c_str());
  bool code = index_opens(x, m.env, c.cdn);
  if (!code) m.con.write("    読込失敗。コード=>ＱＴＨ変換を利用出来ません。\n");
  if (!fhed || !code) return 1;
  conprintf(m, "AJD=\x1b[36m%s\x1b[m 読込中。", c.ajd.c_str());
  rofile f = rofile::open(m.env, c.ajd);
  if (!f) {
    m.con.write("\n    読込失敗。ハムログのデータを検索出来ません。(alljainit,open)\n");
    return 1;
  }
  uint8_t b[dbshdr::size];
  if (f.read_at(0, b, sizeof b) != dbshdr::size) {
    m.con.write("\n    読込失敗。ハムログのデータを検索出来ません。(alljainit,read)\n");
    return 1;
  }
  if (b[dbshdr::version] != allja_version) {
    m.con.write("\n    読込失敗。ハムログのデータを検索出来ません。(alljainit,&h03)\n");
    return 1;
  }
  s.hdr = dbsheader_read(b);
  s.usable = true;
  conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(s.hdr.count));
  return 0;
}

std::string allja_record(codestate& s, const environment& env, int32_t n) {
  if (!s.usable || n < 1 || static_cast<uint32_t>(n) > s.hdr.count) return {};
  rofile f = rofile::open(env, s.ajd);
  if (!f) return {};
  // At most the 39 bytes the logger uses; a shorter record leaves the rest blank.
  uint8_t r[alljarec::size];
  size_t want = s.hdr.recsize < alljarec::size ? s.hdr.recsize : alljarec::size;
  // A record that cannot be read is not found; the next lookup opens the table again.
  if (want == 0 || f.read_at(dbs_offset(s.hdr, static_cast<uint32_t>(n)), r, want) !=
                       static_cast<long>(want))
    return {};
  std::string rec(reinterpret_cast<const char*>(r), want);
  rec.resize(alljarec::size, ' ');
  return rec;
}

std::string allja_name(codestate& s, const environment& env, int32_t n) {
  std::string rec = allja_record(s, env, n);
  if (rec.empty()) return {};
  std::string name = rec.substr(alljarec::name, alljarec::namew);
  if (size_t z = name.find('\0'); z != std::string::npos) name.resize(z);
  return name;
}

int32_t code_to_record(codestate& s, ndxreader& x, const environment& env, std::string_view code) {
  if (ndx_open(x, env, s.cdn) != 0) return -1;
  int32_t n = ndx_get(x, padcopy(code, code_width));
  ndx_close(x);
  return n == 0 ? -1 : n;
}

int qth_from_code(codestate& s, ndxreader& x, const environment& env, logrec& page) {
  std::string_view code = page.get(f_code), qth = page.get(f_qth);
  if (code.empty() || code[0] == ' ' || (!qth.empty() && qth[0] != ' ')) return 0;
  // A code the index knows but the table cannot name (not read at start-up, or a read that
  // failed) is still named by the built-in table.
  int32_t n = code_to_record(s, x, env, code);
  std::string name = n > 0 ? allja_name(s, env, n) : std::string();
  if (!rtrimmed(name).empty()) {
    page.set(f_qth, padcopy(name, qth_width));
    return 1;
  }
  std::string six = padcopy(code, code_width);
  for (const prefrow& row : prefname) {
    if (six == row.code) {
      page.set(f_qth, padcopy(row.name, qth_width));
      return 1;
    }
  }
  return 0;
}

}  // namespace kob
