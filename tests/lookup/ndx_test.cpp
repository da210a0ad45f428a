// The B-tree index reader over indexes of several levels made by the writer, and damaged ones.
#include <gtest/gtest.h>

#include "lookup/bytes.h"
#include "lookup/ndx.h"
#include "platform/testing/fakes.h"
#include "stationfiles/hamwrite.h"
#include "support/tempdir.h"

namespace kob {
namespace {

using stationfiles::ndx_image;
using stationfiles::ndxkey;

struct ndxfixture {
  testing::testmachine tm;
  testing::tempdir dir;
  ndxreader x;
  std::string write(const std::string& image) { return dir.write("T.NDX", image); }
  std::string path;
  int open(const std::string& image) { return ndx_open(x, tm.env, path = write(image)); }
  // A walk goes on from where the last one ended: each search opens the index again.
  std::vector<int32_t> find(std::string_view key, int max) {
    std::vector<int32_t> got;
    if (ndx_open(x, tm.env, path) == 0) ndx_find(x, key, got, max);
    ndx_close(x);
    return got;
  }
  int32_t get(std::string_view key) {
    int32_t n = ndx_open(x, tm.env, path) == 0 ? ndx_get(x, key) : -9;
    ndx_close(x);
    return n;
  }
};

// 120 entries of JA1ABC between neighbours, five to a node: many leaves and four levels.
std::vector<ndxkey> crowd() {
  std::vector<ndxkey> k;
  for (int i = 0; i < 30; ++i) k.push_back({"JA1AAA", 1000 + i});
  for (int i = 0; i < 120; ++i) k.push_back({"JA1ABC", 1 + i});
  for (int i = 0; i < 30; ++i) k.push_back({"JA1ABD", 2000 + i});
  return k;
}

TEST(Ndx, FindsEveryMatchAcrossLeavesInIndexOrder) {
  ndxfixture f;
  ASSERT_EQ(f.open(ndx_image(crowd(), {6, 5, "CALLS"})), 0);
  ASSERT_GE(stationfiles::ndx_levels_built(), 3);
  std::vector<int32_t> got = f.find("JA1ABC", 200);
  ASSERT_EQ(got.size(), 120u);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(got[i], i + 1) << i;
  got = f.find("JA1ABC", 100);
  ASSERT_EQ(got.size(), 100u);
  EXPECT_EQ(got.back(), 100);
  EXPECT_TRUE(f.find("JA1ABB", 100).empty());
  got = f.find("JA1AAA", 100);
  ASSERT_EQ(got.size(), 30u);
  EXPECT_EQ(got.front(), 1000);
  EXPECT_TRUE(f.find("JA1ABE", 100).empty());  // past the last key
}

TEST(Ndx, KeyOfTwoEntriesSplitBetweenTwoLeaves) {
  ndxfixture f;
  std::vector<ndxkey> k{{"AA", 1}, {"BB", 2}, {"CC", 3}, {"CC", 4}, {"DD", 5}, {"EE", 6}};
  ASSERT_EQ(f.open(ndx_image(k, {2, 3, "K"})), 0);  // leaves AA BB CC | CC DD EE
  EXPECT_EQ(f.find("CC", 10), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(f.get("DD"), 5);
  EXPECT_EQ(f.get("AA"), 1);
  EXPECT_EQ(f.get("CD"), 0);  // the next key is DD
  EXPECT_EQ(f.get("ZZ"), 0);  // the end: 0 and EOF
}

TEST(Ndx, WalkToTheEndGivesEofAndCloses) {
  ndxfixture f;
  ASSERT_EQ(f.open(ndx_image({{"A1", 7}, {"B2", 8}}, {2, 0, "K"})), 0);
  EXPECT_EQ(ndx_next(f.x).recno, 7);
  ndxresult r = ndx_next(f.x);
  EXPECT_EQ(r.recno, 8);
  EXPECT_EQ(r.text, "B2");
  r = ndx_next(f.x);
  EXPECT_EQ(r.recno, 0);
  EXPECT_EQ(r.text, "EOF");
  EXPECT_FALSE(f.x.open);
  r = ndx_next(f.x);
  EXPECT_EQ(r.recno, -1);
  EXPECT_EQ(r.text, "Not Open");
}

TEST(Ndx, EmptyIndexReadsNothing) {
  ndxfixture f;
  ASSERT_EQ(f.open(ndx_image({}, {6, 0, "CALLS"})), 0);
  // Whatever the buffers held from an earlier index, nothing is examined.
  f.x.node[0].fill(0xEE);
  ndxresult r = ndx_next(f.x);
  EXPECT_EQ(r.recno, 0);
  EXPECT_EQ(r.text, "EOF");
}

// A chain of inner nodes, one entry each, levels deep; the last a leaf.
std::string chain(int levels) {
  std::string img(512 * (levels + 1), '\0');
  auto* b = reinterpret_cast<uint8_t*>(img.data());
  put32(b + ndxhdr::root, 1);
  put16(b + ndxhdr::keylen, 2);
  put16(b + ndxhdr::entrysize, 12);
  for (int i = 1; i <= levels; ++i) {
    uint8_t* n = b + 512 * i;
    put16(n, 1);
    put32(n + 4, i < levels ? i + 1 : 0);  // child
    put32(n + 8, 42);
    n[12] = 'Z';
    n[13] = 'Z';
  }
  return img;
}

TEST(Ndx, DamagedTreesEndWithTheirMessage) {
  struct row {
    const char* name;
    std::string image;
    int32_t recno;
    const char* text;
  } rows[] = {
      {"ten levels are read", chain(10), 42, "ZZ"},
      {"eleven levels are too many", chain(11), -1, "Nest Err."},
      {"a node pointing at itself", [] {
         std::string img = chain(1);
         put32(reinterpret_cast<uint8_t*>(img.data()) + 512 + 4, 1);
         return img;
       }(), -1, "Nest Err."},
      {"a child past the end of the file", [] {
         std::string img = chain(1);
         put32(reinterpret_cast<uint8_t*>(img.data()) + 512 + 4, 99);
         return img;
       }(), -1, "Read Err."},
      {"a count larger than a block holds", [] {
         std::string img = chain(1);
         put16(reinterpret_cast<uint8_t*>(img.data()) + 512, 60);
         return img;
       }(), -1, "Read Err."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    ndxfixture f;
    ASSERT_EQ(f.open(r.image), 0);
    ndxresult got = ndx_next(f.x);
    EXPECT_EQ(got.recno, r.recno);
    EXPECT_EQ(got.text, r.text);
    if (got.recno < 0) {
      EXPECT_FALSE(f.x.open);
    }
  }
}

TEST(Ndx, OpenRefusesWhatItCannotUse) {
  ndxfixture f;
  EXPECT_EQ(ndx_open(f.x, f.tm.env, f.dir.path + "NONE.NDX"), -2);
  EXPECT_EQ(ndx_open(f.x, f.tm.env, f.dir.path), -2);  // a directory is no index
  EXPECT_EQ(f.open(std::string(21, '\0')), -3);
  std::string bad = chain(1);
  put16(reinterpret_cast<uint8_t*>(bad.data()) + ndxhdr::entrysize, 9);  // smaller than its key
  EXPECT_EQ(f.open(bad), -3);
  EXPECT_FALSE(f.x.open);
}

}  // namespace
}  // namespace kob
