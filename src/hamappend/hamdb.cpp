// The append to HAMLOG's database: headers kept in memory, records written at their places, the
// headers and the end byte written last.
#include "hamappend/hamdb.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "lookup/hamdecode.h"

namespace kob {
namespace {

constexpr size_t copy_block = 1 << 16;

void put32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i) & 0xFF);
}
uint32_t get32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24;
}

bool write_at(int fd, off_t at, const void* bytes, size_t n) {
  if (lseek(fd, at, SEEK_SET) != at) return false;
  return write_all(fd, {static_cast<const char*>(bytes), n});
}

// A whole copy of the open file src at dest: written under a work name, synced, then renamed, so
// the copy's name never holds half a file.
// A copy that failed is removed: half a file must not fill the disk.
bool copy_whole(int src, const std::string& dest) {
  std::string work = dest + "$";
  filefd out = file_open(work, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!out.ok()) return false;
  auto failed = [&] {
    out.close();
    ::unlink(work.c_str());
    return false;
  };
  std::string buf(copy_block, '\0');
  for (off_t at = 0;;) {
    ssize_t n = read_full(src, buf.data(), buf.size(), at);
    if (n < 0) return failed();
    if (n == 0) break;
    if (!write_all(out.get(), {buf.data(), static_cast<size_t>(n)})) return failed();
    at += n;
  }
  if (!sync_file(out.get()) || !out.close()) return failed();
  if (std::rename(work.c_str(), dest.c_str()) != 0) return failed();
  sync_dir_of(dest);
  return true;
}

void close_dbs(hamtable& t) {
  t.fd.close();
  t = hamtable{};
}

void close_dbr(hamtexttable& t) {
  t.fd.close();
  t = hamtexttable{};
}

// The DBS header held against the file: record n of the count must end where the file ends,
// before the end byte or without it.
bool dbs_consistent(const hamtable& t) {
  off_t size = file_size(t.fd.get());
  uint64_t end = static_cast<uint64_t>(t.hdr.hdrsize) + uint64_t(t.hdr.count) * t.hdr.recsize;
  return size >= 0 && (uint64_t(size) == end || uint64_t(size) == end + 1);
}

}  // namespace

std::string ham_withext(const std::string& path, std::string_view ext) {
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.rfind('.');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                         ? path.substr(0, dot)
                         : path;
  return stem + std::string(ext);
}

hamroom hamdb_room(const hamdb& db, uint64_t growth_dbs, uint64_t growth_dbr, const roomquery& room) {
  auto size = [](const filefd& fd) {
    off_t n = fd.ok() ? file_size(fd.get()) : 0;
    return n > 0 ? static_cast<uint64_t>(n) : 0;
  };
  // The copy takes as much as its file; the appended bytes come on top.
  uint64_t dbs_need = size(db.dbs.fd) + growth_dbs, dbr_need = size(db.dbr.fd) + growth_dbr;
  std::optional<fsroom> s = room(db.dbs.path), r = room(db.dbr.path);
  hamroom out{dbs_need + dbr_need, 0};
  auto lack = [](uint64_t need, const std::optional<fsroom>& at) {
    return at && need > at->free ? need - at->free : 0;
  };
  if (s && r && s->fsid == r->fsid) {
    out.lacking = lack(dbs_need + dbr_need, s);
  } else {
    out.lacking = lack(dbs_need, s) + lack(dbr_need, r);
  }
  return out;
}

std::string hamdb_copyname(const std::string& path, bool text) { return ham_withext(path, text ? ".BKR" : ".BKS"); }

int hamdb_open(hamdb& db, const std::string& dbs, const std::string& dbr) {
  db = hamdb{};
  hamtable& s = db.dbs;
  s.fd = file_open(dbs, O_RDWR);
  if (!s.fd.ok()) return hamerr::open;
  if (read_full(s.fd.get(), reinterpret_cast<char*>(s.raw.data()), s.raw.size(), 0) !=
      static_cast<ssize_t>(s.raw.size())) {
    close_dbs(s);
    return hamerr::header;
  }
  s.hdr = dbsheader_read(s.raw.data());
  // A record size of 0 or a header shorter than its own 12 bytes would put every record on the
  // header: such a file is not one HAMLOG wrote.
  if ((s.hdr.version != dbs_version && s.hdr.version != dbs_version_old) || s.hdr.recsize == 0 ||
      s.hdr.hdrsize < dbshdr::size) {
    close_dbs(s);
    return hamerr::notham;
  }
  if (!dbs_consistent(s)) {
    close_dbs(s);
    return hamerr::mismatch;
  }
  s.path = dbs;

  hamtexttable& r = db.dbr;
  r.fd = file_open(dbr, O_RDWR);
  int err = 0;
  if (!r.fd.ok()) err = hamerr::open;
  else if (read_full(r.fd.get(), reinterpret_cast<char*>(r.raw.data()), r.raw.size(), 0) !=
           static_cast<ssize_t>(r.raw.size()))
    err = hamerr::header;
  else if (r.raw[dbrhdr::mark] != dbr_mark)
    err = hamerr::notham;
  if (err) {
    close_dbr(r);
    close_dbs(s);
    return err;
  }
  r.path = dbr;
  return 0;
}

int hamdb_append(hamdb& db, const hamconv& c) {
  hamtable& s = db.dbs;
  hamtexttable& r = db.dbr;
  if (!s.fd.ok() || !r.fd.ok()) return hamerr::open;
  if (!db.copied) {
    if (!copy_whole(s.fd.get(), hamdb_copyname(s.path, false)) ||
        !copy_whole(r.fd.get(), hamdb_copyname(r.path, true)))
      return hamerr::backup;
    db.copied = true;
  }

  std::string text = hamtext_record(c);
  uint32_t textptr = 0;
  if (text.size() >= 4) {
    off_t end = lseek(r.fd.get(), 0, SEEK_END);
    if (end < 0 || end > off_t(UINT32_MAX)) return hamerr::open;
    textptr = static_cast<uint32_t>(end);
    if (!write_all(r.fd.get(), text)) return hamerr::shortwrite;
  }
  r.flag = 1;
  put32(r.raw.data() + dbrhdr::count, get32(r.raw.data() + dbrhdr::count) + 1);

  uint32_t n = s.hdr.count + 1;
  if (n < 1) return hamerr::below;
  s.hdr.count = n;
  s.flags = hamflag::written | hamflag::appended;
  // The record is the deletion byte and as much of the 57 data bytes as the record size holds;
  // a longer record is filled with zero bytes, never with what lies past the data.
  std::array<uint8_t, hamrec::size - 1> data = hamrec_data(c, textptr);
  std::string rec(s.hdr.recsize, '\0');
  rec[0] = ' ';
  std::memcpy(rec.data() + 1, data.data(), std::min<size_t>(data.size(), rec.size() - 1));
  if (!write_at(s.fd.get(), static_cast<off_t>(dbs_offset(s.hdr, n)), rec.data(), rec.size()))
    return hamerr::shortwrite;
  s.last = n;
  return 0;
}

int hamdb_close(hamdb& db, const calendar& today) {
  auto stamp = [&today](uint8_t* b) {
    b[1] = static_cast<uint8_t>(today.year % 100);
    b[2] = static_cast<uint8_t>(today.month);
    b[3] = static_cast<uint8_t>(today.day);
  };
  int dbs_err = 0, dbr_err = 0;
  hamtable& s = db.dbs;
  hamtexttable& r = db.dbr;
  // The records reach the disk before the headers that count them.
  if (s.fd.ok() && s.flags && !sync_file(s.fd.get())) dbs_err = hamerr::shortwrite;
  if (r.fd.ok() && r.flag && !sync_file(r.fd.get())) dbr_err = hamerr::shortwrite;
  if (!s.fd.ok()) {
    dbs_err = hamerr::open;
  } else if (s.flags && !dbs_err) {
    dbsheader_put(s.hdr, s.raw.data());
    stamp(s.raw.data());
    bool appended = s.flags & hamflag::appended;
    size_t n = appended ? 8 : 4;
    if (!write_at(s.fd.get(), 0, s.raw.data(), n)) dbs_err = hamerr::shortwrite;
    uint8_t end = dbs_end;
    if (!dbs_err && appended &&
        !write_at(s.fd.get(), static_cast<off_t>(s.hdr.hdrsize + uint64_t(s.hdr.count) * s.hdr.recsize),
                  &end, 1))
      dbs_err = hamerr::shortwrite;
    if (!dbs_err && !sync_file(s.fd.get())) dbs_err = hamerr::shortwrite;
  }
  if (s.fd.ok() && !s.fd.close() && !dbs_err) dbs_err = hamerr::shortwrite;
  s = hamtable{};

  if (!r.fd.ok()) {
    dbr_err = hamerr::open;
  } else if (r.flag && !dbr_err) {
    stamp(r.raw.data());
    if (!write_at(r.fd.get(), 0, r.raw.data(), r.raw.size()) || !sync_file(r.fd.get()))
      dbr_err = hamerr::shortwrite;
  }
  if (r.fd.ok() && !r.fd.close() && !dbr_err) dbr_err = hamerr::shortwrite;
  r = hamtexttable{};
  return dbs_err ? dbs_err : dbr_err;
}

}  // namespace kob
