// The call-sign index built again: the layout read from the existing file, the keys sorted, the
// tree written bottom up.
#include "hamappend/ndxbuild.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "lookup/bytes.h"
#include "lookup/ndx.h"

namespace kob {
namespace {

// Reads how an existing index is laid out, takes the key of each record from the call database,
// and writes a new tree in that same layout. ndxlayout_read comes first, because the key length it
// finds is the one dbsimage_read has to be given. ndx_agreement compares the old entries with the
// records they name. ndx_rebuild sorts the record numbers by key and appends whole blocks, leaves
// first, until one node is left as the root. The functions share no state: everything passes
// through ndxlayout and dbsimage.
constexpr int child_after = 4;  // the child field after a node's last entry

const uint8_t* at(std::string_view s, size_t off) { return reinterpret_cast<const uint8_t*>(s.data()) + off; }

// A node's fixed parts are taken off before dividing: the bytes ahead of its entries and the
// trailing child field. The division rounds down, so a node with this many entries still has room
// for that child.
int capacity(int entrysize) { return (ndx_block - ndxnode::entries - child_after) / entrysize; }

// The nodes of the file in block order (block 0 is the header), each with its entry count when
// the count fits the block.
struct nodeview {
  std::string_view ndx;
  int entrysize;
  // A partial block at the end of the file is not counted, so a node read by number lies wholly
  // within the bytes.
  size_t blocks() const { return ndx.size() / ndx_block; }
  const uint8_t* node(size_t b) const { return at(ndx, b * ndx_block); }
  int count(size_t b) const {
    int n = le16(node(b) + ndxnode::count);
    return ndxnode::entries + n * entrysize + child_after <= ndx_block ? n : -1;
  }
  const uint8_t* entry(size_t b, int i) const { return node(b) + ndxnode::entries + i * entrysize; }
  // A leaf: entries whose children are all 0, and no child after the last.
  bool leaf(size_t b) const {
    int n = count(b);
    // entry(b, n) is one past the last entry, which is where the trailing child stands. An empty
    // node does not count as a leaf.
    if (n <= 0 || le32(entry(b, n)) != 0) return false;
    for (int i = 0; i < n; ++i)
      if (le32(entry(b, i) + ndxentry::child) != 0) return false;
    return true;
  }
};

// Groups of n items, as even as they can be, each at most per long.
std::vector<size_t> groups(size_t n, size_t per) {
  // Rounded up to the fewest groups that hold n; the remainder goes one each to the first groups.
  // With n = 10 and per = 4, g is 13 / 4 = 3 and the sizes are 4, 3, 3. For n = 0 the loop does
  // not run, so nothing is divided by a g of 0.
  size_t g = (n + per - 1) / per;
  std::vector<size_t> sizes(g);
  for (size_t i = 0; i < g; ++i) sizes[i] = n / g + (i < n % g ? 1 : 0);
  return sizes;
}

}  // namespace

std::optional<ndxlayout> ndxlayout_read(std::string_view ndx) {
  if (ndx.size() < static_cast<size_t>(ndxhdr::size)) return std::nullopt;
  ndxlayout l;
  l.keylen = le16(at(ndx, ndxhdr::keylen));
  l.entrysize = le16(at(ndx, ndxhdr::entrysize));
  // The entry size is tested before capacity(), which divides by it.
  if (l.keylen < 1 || l.entrysize < ndxentry::key + l.keylen || capacity(l.entrysize) < 1) return std::nullopt;
  l.header = std::string(ndx.substr(0, ndx_block));
  // ndx_rebuild numbers its blocks by the length of the output, so a header shorter than a block
  // is padded to a whole one.
  l.header.resize(ndx_block, '\0');
  const int cap = capacity(l.entrysize);
  nodeview v{ndx, l.entrysize};
  l.blockcount = le32(at(ndx, ndxhdr_more::blocks)) == v.blocks();
  int most = 0;
  bool first = true, fillerseen = false;
  uint64_t rising = 0, falling = 0;
  for (size_t b = 1; b < v.blocks(); ++b) {
    int n = v.count(b);
    if (n <= 0) continue;
    most = std::max(most, n);
    if (first) l.spare = le16(v.node(b) + ndxnode_spare);
    first = false;
    size_t used = ndxnode::entries + static_cast<size_t>(n) * l.entrysize + child_after;
    // A full node has no byte after its last child, so the filler is taken from the first node
    // with room left.
    if (!fillerseen && used < ndx_block) {
      l.filler = v.node(b)[used];
      fillerseen = true;
    }
    if (!v.leaf(b)) continue;
    for (int i = 1; i < n; ++i) {
      const uint8_t *a = v.entry(b, i - 1), *e = v.entry(b, i);
      if (std::memcmp(a + ndxentry::key, e + ndxentry::key, l.keylen) != 0) continue;
      auto ra = static_cast<int32_t>(le32(a + ndxentry::recno)), re = static_cast<int32_t>(le32(e + ndxentry::recno));
      if (re > ra) ++rising;
      if (re < ra) ++falling;
    }
  }
  // Neighbouring leaf entries with equal keys have voted; a tie, or an index without duplicates,
  // leaves rising record numbers.
  l.falling = falling > rising;
  int stated = le16(at(ndx, ndxhdr_more::pernode));
  // The header's figure counts only within 1 to cap; next comes the fullest node seen, then cap. A
  // header of 0 with a cap of 20 and a fullest node of 15 gives 15. ndx_rebuild needs the result
  // to be at least 1 and to fit a block.
  l.pernode = static_cast<uint16_t>(stated >= 1 && stated <= cap ? stated : most > 0 ? most : cap);
  return l;
}

dbscheck dbsimage_read(std::string_view bytes, uint16_t keylen, dbsimage& out) {
  if (bytes.size() < static_cast<size_t>(dbshdr::size)) return dbscheck::notham;
  dbsheader h = dbsheader_read(at(bytes, 0));
  if ((h.version != dbs_version && h.version != dbs_version_old) || h.recsize == 0 || h.hdrsize < dbshdr::size)
    return dbscheck::notham;
  // Multiplied in 64 bits so that a large count cannot wrap to a small size. With hdrsize 200 and
  // 3 records of 50 bytes, end is 350, and files of 350 or 351 bytes pass.
  uint64_t end = h.hdrsize + static_cast<uint64_t>(h.count) * h.recsize;
  if (bytes.size() != end && bytes.size() != end + 1) return dbscheck::cutshort;
  const size_t calls = dbs_fields[0].width;
  if (hamrec::call + calls > h.recsize) return dbscheck::nocall;
  // out is first written here, so a failed check leaves it as it was.
  out.hdr = h;
  out.keylen = keylen;
  out.keys.assign(static_cast<size_t>(h.count) * keylen, ' ');
  const size_t take = std::min<size_t>(keylen, calls);
  for (uint32_t n = 1; n <= h.count; ++n)
    std::memcpy(out.keys.data() + (n - 1) * size_t{keylen}, bytes.data() + dbs_offset(h, n) + hamrec::call, take);
  return dbscheck::ok;
}

ndxagreement ndx_agreement(std::string_view ndx, const ndxlayout& layout, const dbsimage& db) {
  ndxagreement a;
  nodeview v{ndx, layout.entrysize};
  for (size_t b = 1; b < v.blocks(); ++b) {
    if (!v.leaf(b)) continue;
    for (int i = 0; i < v.count(b); ++i) {
      const uint8_t* e = v.entry(b, i);
      auto r = static_cast<int32_t>(le32(e + ndxentry::recno));
      // Taken before the range test, so highest can lie beyond the last record; such entries count
      // neither as same nor as other.
      a.highest = std::max(a.highest, r);
      if (r < 1 || static_cast<uint32_t>(r) > db.hdr.count) continue;
      std::string_view k = db.key(static_cast<uint32_t>(r));
      // layout.keylen bytes are compared, so db must have been read with that same key length.
      if (std::memcmp(k.data(), e + ndxentry::key, layout.keylen) == 0) ++a.same;
      else ++a.other;
    }
  }
  return a;
}

std::string ndx_rebuild(const ndxlayout& l, const dbsimage& db) {
  const uint32_t n = db.hdr.count;
  const uint16_t kl = db.keylen;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 1u);
  // Record numbers break ties between equal keys, so the order is definite although std::sort is
  // not stable.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    int c = std::memcmp(db.key(a).data(), db.key(b).data(), kl);
    if (c != 0) return c < 0;
    return l.falling ? a > b : a < b;
  });

  // The header fills block 0, so the first node becomes block 1 and 0 is free to mean no child or
  // an empty tree.
  std::string out = l.header;
  struct built {
    uint32_t block;
    uint32_t last;  // the record whose key is the highest under the node
  };
  // One node of entries (child, record) and the child after the last; returns its block.
  auto node = [&](const std::vector<built>& es, size_t from, size_t count, bool leaf, uint32_t after) {
    auto block = static_cast<uint32_t>(out.size() / ndx_block);
    out.append(ndx_block, static_cast<char>(l.filler));
    // Fetched after the append, which may move the string's buffer.
    auto* b = reinterpret_cast<uint8_t*>(out.data()) + static_cast<size_t>(block) * ndx_block;
    size_t used = ndxnode::entries + count * l.entrysize + child_after;
    std::memset(b, 0, std::min<size_t>(used, ndx_block));
    put16(b + ndxnode::count, static_cast<uint16_t>(count));
    put16(b + ndxnode_spare, l.spare);
    for (size_t i = 0; i < count; ++i) {
      uint8_t* e = b + ndxnode::entries + i * l.entrysize;
      const built& x = es[from + i];
      put32(e + ndxentry::child, leaf ? 0 : x.block);
      put32(e + ndxentry::recno, x.last);
      std::memcpy(e + ndxentry::key, db.key(x.last).data(), kl);
    }
    put32(b + ndxnode::entries + count * l.entrysize, after);
    return block;
  };

  uint32_t root = 0;
  if (n > 0) {
    std::vector<built> level(n);
    for (uint32_t i = 0; i < n; ++i) level[i] = {0, order[i]};
    std::vector<built> up;
    size_t from = 0;
    // With pernode 2, seven records make leaves of 2, 2, 2 and 1 in blocks 1 to 4; the next level
    // pairs them in blocks 5 and 6, and block 7 is the root.
    for (size_t g : groups(level.size(), l.pernode)) {
      up.push_back({node(level, from, g, true, 0), level[from + g - 1].last});
      from += g;
    }
    level.swap(up);
    // An inner node holds pernode entries and the child after the last: pernode + 1 children.
    while (level.size() > 1) {
      up.clear();
      from = 0;
      for (size_t g : groups(level.size(), static_cast<size_t>(l.pernode) + 1)) {
        // The group's last child gets no entry here: its block goes into the trailing child field,
        // and its highest record is passed up to stand for the whole node.
        const built& last = level[from + g - 1];
        up.push_back({node(level, from, g - 1, false, last.block), last.last});
        from += g;
      }
      level.swap(up);
    }
    root = level[0].block;
  }
  auto* h = reinterpret_cast<uint8_t*>(out.data());
  put32(h + ndxhdr::root, root);
  if (l.blockcount) put32(h + ndxhdr_more::blocks, static_cast<uint32_t>(out.size() / ndx_block));
  return out;
}

}  // namespace kob
