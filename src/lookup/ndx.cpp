// The B-tree index reader: one node buffer per level, entries in key order from a search key.
#include "lookup/ndx.h"

#include <cstring>

#include "lookup/bytes.h"

namespace kob {
namespace {

ndxresult fail(ndxreader& x, const char* text) {
  ndx_close(x);
  return {-1, text};
}

const uint8_t* entry_at(const ndxreader& x, int level, int i) {
  return x.node[level].data() + ndxnode::entries + i * x.entrysize;
}

}  // namespace

int ndx_open(ndxreader& x, const environment& env, std::string_view path) {
  ndx_close(x);
  rofile f = rofile::open(env, path);
  if (!f) return -2;
  uint8_t h[ndxhdr::size];
  if (f.read_at(0, h, sizeof h) != static_cast<long>(sizeof h)) return -3;
  uint16_t keylen = le16(h + ndxhdr::keylen), entrysize = le16(h + ndxhdr::entrysize);
  // A node must hold at least one entry and the child after it.
  if (keylen < 1 || entrysize < ndxentry::key + keylen ||
      entrysize > ndx_block - ndxnode::entries - 4)
    return -3;
  x.file = std::move(f);
  x.open = true;
  x.root = le32(h + ndxhdr::root);
  x.keylen = keylen;
  x.entrysize = entrysize;
  x.level = 0;
  x.deepest = 0;
  x.count.fill(0);
  x.index.fill(0);
  x.child.fill(0);
  x.next = x.root;
  x.search.assign(keylen, '\0');
  int64_t size = x.file.size();
  x.blocks = size > 0 ? static_cast<uint64_t>(size) / ndx_block : 0;
  return 0;
}

void ndx_close(ndxreader& x) {
  x.file.close();
  x.open = false;
}

void ndx_setkey(ndxreader& x, std::string_view key) {
  x.search.assign(x.keylen, '\0');
  x.search.replace(0, key.size() < x.keylen ? key.size() : x.keylen, key.substr(0, x.keylen));
}

ndxresult ndx_next(ndxreader& x) {
  if (x.deepest < x.level) x.deepest = x.level;
  if (x.level >= ndx_levels) return fail(x, "Nest Err.");
  if (!x.open) return {-1, "Not Open"};
  enum class step { load, examine, advance };
  step s = x.next != 0 ? step::load : step::advance;
  uint64_t loads = 0;
  for (;;) {
    switch (s) {
      case step::load: {
        if (x.level >= ndx_levels) return fail(x, "Nest Err.");
        // A tree that leads back into itself would be walked for ever.
        if (++loads > x.blocks + ndx_levels) return fail(x, "Nest Err.");
        uint8_t* buf = x.node[x.level].data();
        if (x.file.read_at(static_cast<uint64_t>(x.next) * ndx_block, buf, ndx_block) != ndx_block)
          return fail(x, "Read Err.");
        int n = le16(buf + ndxnode::count);
        if (ndxnode::entries + n * x.entrysize + 4 > ndx_block) return fail(x, "Read Err.");
        x.count[x.level] = n;
        x.index[x.level] = 0;
        x.child[x.level] = 0;
        // An empty node has no entry to examine and no child after it.
        s = n > 0 ? step::examine : step::advance;
        break;
      }
      case step::examine: {
        const uint8_t* e = entry_at(x, x.level, x.index[x.level]);
        uint32_t child = le32(e + ndxentry::child);
        x.child[x.level] = child;
        if (std::memcmp(e + ndxentry::key, x.search.data(), x.keylen) < 0) {
          s = step::advance;
        } else if (child == 0) {
          x.next = 0;
          return {static_cast<int32_t>(le32(e + ndxentry::recno)),
                  std::string(reinterpret_cast<const char*>(e + ndxentry::key), x.keylen)};
        } else {
          x.next = child;
          ++x.level;
          s = step::load;
        }
        break;
      }
      case step::advance: {
        int l = x.level;
        if (++x.index[l] < x.count[l]) {
          s = step::examine;
        } else if (x.child[l] != 0) {
          // The exhausted inner node is replaced by its last child.
          x.next = le32(x.node[l].data() + ndxnode::entries + x.count[l] * x.entrysize);
          s = step::load;
        } else if (l == 0) {
          ndx_close(x);
          return {0, "EOF"};
        } else {
          --x.level;
        }
        break;
      }
    }
  }
}

int ndx_find(ndxreader& x, std::string_view key, std::vector<int32_t>& out, int max) {
  out.clear();
  if (!x.open) return 0;
  ndx_setkey(x, key);
  std::string want = x.search;
  while (static_cast<int>(out.size()) < max) {
    ndxresult r = ndx_next(x);
    if (r.recno <= 0) break;
    if (std::memcmp(r.text.data(), want.data(), x.keylen) > 0) break;
    out.push_back(r.recno);
  }
  ndx_setkey(x, {});
  return static_cast<int>(out.size());
}

int32_t ndx_get(ndxreader& x, std::string_view key) {
  if (!x.open) return -1;
  ndx_setkey(x, key);
  std::string want = x.search;
  ndxresult r = ndx_next(x);
  ndx_setkey(x, {});
  if (r.recno >= 0 && (r.text.size() != want.size() || r.text != want)) return 0;
  return r.recno;
}

}  // namespace kob
