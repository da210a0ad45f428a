// Writers of HAMLOG's database files, its B-tree indexes and ALLJA.DAT.
#include "stationfiles/hamwrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lookup/bytes.h"
#include "lookup/ndx.h"

namespace kob::stationfiles {
namespace {

void put_text(std::string& out, size_t at, std::string_view text, size_t width) {
  for (size_t i = 0; i < width; ++i) out[at + i] = i < text.size() ? text[i] : ' ';
}

void put_text(uint8_t* at, std::string_view text, size_t width) {
  for (size_t i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

int levels_built = 0;

// The dBase-style file header and field descriptors.
std::string dbase_header(uint8_t version, uint32_t count, uint16_t recsize, uint8_t y, uint8_t m,
                         uint8_t d, const std::vector<dbsfield>& fields) {
  std::string h(dbase_filehdr + fields.size() * dbase_fielddesc + 1, '\0');
  auto* b = reinterpret_cast<uint8_t*>(h.data());
  dbsheader_put({version, y, m, d, count, static_cast<uint16_t>(h.size()), recsize}, b);
  for (size_t i = 0; i < fields.size(); ++i) {
    uint8_t* f = b + dbase_filehdr + i * dbase_fielddesc;
    std::memcpy(f + dbase_fname, fields[i].name, std::strlen(fields[i].name));
    f[dbase_ftype] = static_cast<uint8_t>(fields[i].type);
    f[dbase_fwidth] = fields[i].width;
  }
  h.back() = static_cast<char>(dbase_hdrend);
  return h;
}

uint8_t rst_number(std::string_view rst) {
  int v = 0;
  for (size_t i = 0; i < 2 && i < rst.size(); ++i)
    if (rst[i] >= '0' && rst[i] <= '9') v = v * 10 + (rst[i] - '0');
  return static_cast<uint8_t>(v);
}

}  // namespace

std::array<uint8_t, 4> hamfreq_band(std::string_view band) {
  std::array<uint8_t, 4> f{};
  put_text(f.data(), band, 4);
  f[3] &= 0x7F;
  return f;
}

std::array<uint8_t, 4> hamfreq_number(uint32_t value, int s, int p) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(kob::hamfreq_number | (s & 15) << 3 | (p & 7))};
}

hamrecbytes hamrec_pack(const hamqso& q, uint32_t textptr) {
  hamrecbytes r{};
  r[hamrec::deleted] = ' ';
  put_text(&r[hamrec::call], q.call, hamrec_callw);
  put_text(&r[hamrec::portable], q.portable, hamrec_portablew);
  put_text(&r[hamrec::code], q.code, hamrec_codew);
  put_text(&r[hamrec::grid], q.grid, hamrec_gridw);
  std::memcpy(&r[hamrec::freq], q.freq.data(), 4);
  put_text(&r[hamrec::mode], q.mode, hamrec_modew);
  put_text(&r[hamrec::name], q.name, hamrec_namew);
  put_text(&r[hamrec::qsl1], q.qsl, 3);
  int yy = q.year % 100;
  r[hamrec::year] = static_cast<uint8_t>(yy | (q.year >= 2000 && q.year < 2050 ? hamyear_2000 : 0));
  r[hamrec::month] = static_cast<uint8_t>(q.month);
  r[hamrec::day] = static_cast<uint8_t>(q.day);
  r[hamrec::hour] = static_cast<uint8_t>(q.hour);
  r[hamrec::minute] = static_cast<uint8_t>(q.minute | (q.utc ? hamminute_utc : 0));
  r[hamrec::hisrst] = rst_number(q.hisrst);
  r[hamrec::hisrst3] = static_cast<uint8_t>(q.hisrst.size() > 2 ? q.hisrst[2] : ' ');
  r[hamrec::myrst] = rst_number(q.myrst);
  r[hamrec::myrst3] = static_cast<uint8_t>(q.myrst.size() > 2 ? q.myrst[2] : ' ');
  put32(&r[hamrec::text], textptr);
  return r;
}

std::string hamtext_pack(const hamqso& q) {
  if (q.qth.empty() && q.rm1.empty() && q.rm2.empty()) return {};
  std::string qth = q.qth.substr(0, hamtext::qthmax), rm1 = q.rm1.substr(0, hamtext::rmmax),
              rm2 = q.rm2.substr(0, hamtext::rmmax);
  std::string t;
  t += static_cast<char>(qth.size());
  t += static_cast<char>(rm1.size());
  t += static_cast<char>(rm2.size());
  return t + qth + rm1 + rm2;
}

std::string dbs_image(const std::vector<hamrecbytes>& recs, const dbsshape& shape) {
  auto count = static_cast<uint32_t>(recs.size());
  std::string out;
  if (shape.dbase) {
    std::vector<dbsfield> fields(dbs_fields.begin(), dbs_fields.end());
    out = dbase_header(shape.version, count, shape.recsize, shape.year, shape.month, shape.day, fields);
  } else {
    out.assign(dbshdr::size, '\0');
    dbsheader_put({shape.version, shape.year, shape.month, shape.day, count, dbshdr::size,
                   shape.recsize},
                  reinterpret_cast<uint8_t*>(out.data()));
  }
  for (const hamrecbytes& r : recs) {
    std::string rec(shape.recsize, '\0');
    std::memcpy(rec.data(), r.data(), std::min<size_t>(r.size(), shape.recsize));
    out += rec;
  }
  out += static_cast<char>(dbs_end);
  return out;
}

std::string dbr_image(const std::vector<std::string>& texts, std::vector<uint32_t>& offsets) {
  std::string out(dbr_hdrsize, '\0');
  auto* b = reinterpret_cast<uint8_t*>(out.data());
  b[dbrhdr::mark] = dbr_mark;
  b[dbrhdr::year] = 24;
  b[dbrhdr::year + 1] = 1;
  b[dbrhdr::year + 2] = 1;
  uint32_t count = 0;
  offsets.clear();
  for (const std::string& t : texts) {
    if (t.empty()) {
      offsets.push_back(0);
      continue;
    }
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out += t;
    ++count;
  }
  put32(reinterpret_cast<uint8_t*>(out.data()) + dbrhdr::count, count);
  return out;
}

int ndx_levels_built() { return levels_built; }

std::string ndx_image(std::vector<ndxkey> keys, const ndxshape& shape) {
  int keylen = shape.keylen;
  int esize = (ndxentry::key + keylen + 3) / 4 * 4;
  int cap = (ndx_block - ndxnode::entries - 4) / esize;
  if (shape.pernode > 0 && shape.pernode < cap) cap = shape.pernode;
  for (ndxkey& k : keys) k.key.resize(keylen, ' ');
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ndxkey& a, const ndxkey& b) { return a.key < b.key; });

  std::string out(ndx_block, '\0');
  struct built {
    uint32_t block;
    std::string maxkey;
    int32_t maxrec;
  };
  struct entry {
    uint32_t child;
    int32_t recno;
    std::string key;
  };
  auto write_node = [&](const std::vector<entry>& es, uint32_t last) {
    auto block = static_cast<uint32_t>(out.size() / ndx_block);
    std::string node(ndx_block, '\0');
    auto* b = reinterpret_cast<uint8_t*>(node.data());
    put16(b + ndxnode::count, static_cast<uint16_t>(es.size()));
    for (size_t i = 0; i < es.size(); ++i) {
      uint8_t* e = b + ndxnode::entries + i * esize;
      put32(e + ndxentry::child, es[i].child);
      put32(e + ndxentry::recno, static_cast<uint32_t>(es[i].recno));
      std::memcpy(e + ndxentry::key, es[i].key.data(), keylen);
    }
    put32(b + ndxnode::entries + es.size() * esize, last);
    out += node;
    return block;
  };
  // Groups of n items, as even as they can be, each at most per long.
  auto groups = [](size_t n, size_t per) {
    size_t g = (n + per - 1) / per;
    std::vector<size_t> sizes;
    for (size_t i = 0; i < g; ++i) sizes.push_back(n / g + (i < n % g ? 1 : 0));
    return sizes;
  };

  levels_built = 0;
  uint32_t root = 0;
  if (!keys.empty()) {
    std::vector<built> level;
    size_t at = 0;
    for (size_t n : groups(keys.size(), cap)) {
      std::vector<entry> es;
      for (size_t i = 0; i < n; ++i, ++at) es.push_back({0, keys[at].recno, keys[at].key});
      level.push_back({write_node(es, 0), es.back().key, es.back().recno});
    }
    levels_built = 1;
    while (level.size() > 1) {
      // An inner node holds cap entries and the child after the last: cap + 1 children.
      std::vector<built> up;
      size_t c = 0;
      for (size_t n : groups(level.size(), cap + 1)) {
        std::vector<entry> es;
        for (size_t i = 0; i + 1 < n; ++i) es.push_back({level[c + i].block, level[c + i].maxrec, level[c + i].maxkey});
        const built& last = level[c + n - 1];
        up.push_back({write_node(es, last.block), last.maxkey, last.maxrec});
        c += n;
      }
      level = std::move(up);
      ++levels_built;
    }
    root = level[0].block;
  }
  auto* h = reinterpret_cast<uint8_t*>(out.data());
  put32(h + ndxhdr::root, root);
  put32(h + 4, static_cast<uint32_t>(out.size() / ndx_block));
  put16(h + ndxhdr::keylen, static_cast<uint16_t>(keylen));
  put16(h + 14, static_cast<uint16_t>(cap));
  put16(h + ndxhdr::entrysize, static_cast<uint16_t>(esize));
  std::memcpy(h + 24, shape.expression.data(), std::min<size_t>(shape.expression.size(), 100));
  return out;
}

std::string allja_image(const std::vector<alljarow>& rows, uint8_t version) {
  std::vector<dbsfield> fields{{"CODE", 'C', alljarec::codew}, {"NAME", 'C', alljarec::namew},
                               {"ETC", 'C', 4}};
  std::string out = dbase_header(version, static_cast<uint32_t>(rows.size()), alljarec::size, 24, 1, 1,
                                 fields);
  for (const alljarow& r : rows) {
    std::string rec(alljarec::size, ' ');
    put_text(rec, alljarec::code, r.code, alljarec::codew);
    put_text(rec, alljarec::name, r.name, alljarec::namew);
    put_text(rec, alljarec::extra, r.extra, 4);
    out += rec;
  }
  out += static_cast<char>(dbs_end);
  return out;
}

bool file_write(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string file_read(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

bool hamlog_write(const std::string& dir, const std::vector<hamqso>& qsos, const dbsshape& shape,
                  const ndxshape& index) {
  std::vector<std::string> texts;
  for (const hamqso& q : qsos) texts.push_back(hamtext_pack(q));
  std::vector<uint32_t> offsets;
  std::string dbr = dbr_image(texts, offsets);
  std::vector<hamrecbytes> recs;
  std::vector<ndxkey> keys;
  for (size_t i = 0; i < qsos.size(); ++i) {
    recs.push_back(hamrec_pack(qsos[i], offsets[i]));
    keys.push_back({qsos[i].call.substr(0, 6), static_cast<int32_t>(i + 1)});
  }
  return file_write(dir + "/HAMLOG.DBS", dbs_image(recs, shape)) &&
         file_write(dir + "/HAMLOG.DBR", dbr) &&
         file_write(dir + "/CALL.NDX", ndx_image(keys, index));
}

}  // namespace kob::stationfiles
