// The rebuild of CALL.NDX: read and check everything first, keep a copy of the old index, write
// the new one under a work name, walk it, and only then give it the index's name.
#include "hamappend/hamreindex.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "hamappend/hamdb.h"
#include "hamappend/ndxbuild.h"
#include "lookup/ndx.h"
#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

constexpr size_t file_max = size_t{1} << 31;
// The lookup's search is tried for at most so many of the newest records: the walk has already
// found every record in its place.
constexpr uint32_t lookups_max = 1000;

std::string failed(std::string_view shown, std::string_view why) {
  return "[" + std::string(shown) + "] を再構築出来ませんでした。" + std::string(why) +
         "\n元の索引はそのままです。";
}

// The bytes under the work name, synced to the disk; false (and no work file) on any failure.
bool write_work(const std::string& work, std::string_view bytes) {
  filefd out = file_open(work, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = out.ok() && write_all(out.get(), bytes) && sync_file(out.get());
  ok = out.close() && ok;
  if (!ok) ::unlink(work.c_str());
  return ok;
}

// The bytes under path, never half of them: written under a work name, synced, renamed.
bool write_whole(const std::string& path, std::string_view bytes) {
  std::string work = path + "$";
  if (!write_work(work, bytes)) return false;
  if (std::rename(work.c_str(), path.c_str()) != 0) {
    ::unlink(work.c_str());
    return false;
  }
  return sync_dir_of(path);
}

// Walks the new index file whole: every record once, under its own key, in key order; then the
// lookup's search for the newest records. An empty text when all is found.
std::string ndx_check(const environment& env, const std::string& work, const dbsimage& db, uint32_t newfrom) {
  const uint32_t n = db.hdr.count;
  const std::string name = dos_fromhost(env, work);
  ndxreader x;
  if (ndx_open(x, env, name) != 0) return "新しい索引を開けません。";
  std::vector<bool> seen(static_cast<size_t>(n) + 1);
  uint32_t entries = 0;
  std::string prev;
  for (;;) {
    ndxresult e = ndx_next(x);
    if (e.recno == 0) break;
    if (e.recno < 0) return "新しい索引を読めません (" + e.text + ")。";
    auto r = static_cast<uint32_t>(e.recno);
    if (r > n || seen[r] || e.text != db.key(r) || e.text < prev)
      return "新しい索引がデータと合いません。";
    seen[r] = true;
    prev = e.text;
    ++entries;
  }
  ndx_close(x);
  if (entries != n) return "新しい索引の件数がデータと合いません。";
  std::vector<int32_t> found;
  for (uint32_t r = std::max({newfrom, n > lookups_max ? n - lookups_max + 1 : 1u, 1u}); r <= n; ++r) {
    if (ndx_open(x, env, name) != 0) return "新しい索引を開けません。";
    ndx_find(x, db.key(r), found, static_cast<int>(std::min<uint32_t>(n, INT32_MAX)));
    ndx_close(x);
    if (std::find(found.begin(), found.end(), static_cast<int32_t>(r)) == found.end())
      return "新しい索引で検索出来ないデータがあります。";
  }
  return {};
}

bool index_name(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot != 4) return false;
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  std::string ext;
  for (char c : name.substr(dot + 1)) ext += up(c);
  return ext == "NDX" || (ext[0] == 'D' && ext[1] == 'X' && ext[2] >= '0' && ext[2] <= '9');
}

std::string base_of(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

std::string ndx_backupname(const std::string& path) { return ham_withext(path, ".BKN"); }

reindexresult ham_reindex(const environment& env, std::string_view dbsname, std::string_view ndxname,
                          uint32_t newfrom, const std::function<void(reindexstep)>& at) {
  reindexresult r;
  auto step = [&](reindexstep s) {
    if (at) at(s);
  };
  auto fail = [&](std::string_view why) {
    r.message = failed(ndxname, why);
    return r;
  };
  const std::string dbs = dos_resolve(env, dbsname), ndx = dos_resolve(env, ndxname);
  const std::string dbsshown = "[" + std::string(dbsname) + "]";
  std::optional<std::string> dbsbytes = file_read(dbs, file_max);
  if (!dbsbytes) return fail(dbsshown + " を読めません。");
  std::optional<std::string> old = file_read(ndx, file_max);
  if (!old) return fail("今の索引を読めません。");
  std::optional<ndxlayout> layout = ndxlayout_read(*old);
  if (!layout) return fail("今の索引の形式が分かりません。HAMLOG で再構築して下さい。");
  dbsimage db;
  switch (dbsimage_read(*dbsbytes, layout->keylen, db)) {
    case dbscheck::ok:
      break;
    case dbscheck::notham:
      return fail(dbsshown + " はハムログのファイルではありません。");
    case dbscheck::cutshort:
      return fail(dbsshown + " のレコード数とファイルの大きさが合いません。");
    case dbscheck::nocall:
      return fail(dbsshown + " のレコードに呼出符号欄がありません。");
  }
  ndxagreement agree = ndx_agreement(*old, *layout, db);
  if (agree.other > agree.same) return fail("今の索引のキーが呼出符号欄と合いません。HAMLOG で再構築して下さい。");
  if (newfrom == 0) newfrom = static_cast<uint32_t>(agree.highest) + 1;
  const std::string image = ndx_rebuild(*layout, db);
  step(reindexstep::read);

  const std::string backup = ndx_backupname(ndx), work = ndx + "$";
  const std::string backupshown = ndx_backupname(std::string(ndxname));
  if (!write_whole(backup, *old)) return fail("控え [" + backupshown + "] を書けません。");
  step(reindexstep::backedup);
  if (!write_work(work, image)) return fail("新しい索引を書けません (ディスクの空きを確かめて下さい)。");
  step(reindexstep::written);
  if (std::string why = ndx_check(env, work, db, newfrom); !why.empty()) {
    ::unlink(work.c_str());
    return fail(why);
  }
  step(reindexstep::checked);
  if (std::rename(work.c_str(), ndx.c_str()) != 0) {
    ::unlink(work.c_str());
    return fail("新しい索引に名前を付けられません。");
  }
  sync_dir_of(ndx);
  step(reindexstep::renamed);
  r.ok = true;
  r.count = db.hdr.count;
  char count[32];
  std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(r.count));
  r.message = "[" + std::string(ndxname) + "] を再構築しました (" + count + " 件)。\n元の索引は [" +
              backupshown + "] にあります。";
  return r;
}

std::vector<std::string> ndx_others(const environment& env, std::string_view ndxname,
                                    const std::vector<std::string>& keep) {
  const std::string ndx = dos_resolve(env, ndxname);
  const size_t slash = ndx.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : ndx.substr(0, slash + 1);
  std::vector<std::string> skip{base_of(ndx)};
  for (const std::string& k : keep) {
    std::string p = dos_resolve(env, k);
    if (p.substr(0, p.find_last_of('/') + 1) == dir) skip.push_back(base_of(p));
  }
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (index_name(n) && std::find(skip.begin(), skip.end(), n) == skip.end()) out.push_back(dos_fromhost(env, n));
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ndx_othersnote(const std::vector<std::string>& others) {
  if (others.empty()) return {};
  std::string names;
  for (const std::string& o : others) names += " " + o;
  return "次の索引は HAMLOG で再構築して下さい:" + names;
}

}  // namespace kob
