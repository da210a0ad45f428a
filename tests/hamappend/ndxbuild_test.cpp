// The call-sign index built again from HAMLOG.DBS: the same bytes as the index it replaces when
// nothing changed, the layout of the existing file kept, and databases that cannot be indexed.
#include "hamappend/ndxbuild.h"

#include <gtest/gtest.h>

#include "hamappend/appendfixture.h"
#include "lookup/bytes.h"
#include "lookup/ndx.h"
#include "stationfiles/demostation.h"

namespace kob::testing {
namespace {

using stationfiles::hamqso;

// The rebuild of an index from the database beside it, as the bytes of both files give them.
std::string rebuilt(const std::string& dbs, const std::string& ndx) {
  std::optional<ndxlayout> l = ndxlayout_read(ndx);
  if (!l) return "no layout";
  dbsimage db;
  if (dbsimage_read(dbs, l->keylen, db) != dbscheck::ok) return "no database";
  return ndx_rebuild(*l, db);
}

// Many QSOs with a few stations worked again and again, so equal keys span leaves.
std::vector<hamqso> with_repeats(int n) {
  std::vector<hamqso> v = station_log(n);
  for (int i = 0; i < n; i += 7) v[static_cast<size_t>(i)].call = i % 2 ? "JA1ZZZ" : "7K1XYZ/1";
  return v;
}

TEST(ndx_rebuild, an_unchanged_database_gives_the_fixture_writers_index_byte_for_byte) {
  struct row {
    const char* name;
    std::vector<hamqso> qsos;
    stationfiles::dbsshape dbs;
    stationfiles::ndxshape ndx;
    int levels;  // at least
  };
  stationfiles::dbsshape plain;
  plain.dbase = false;
  stationfiles::dbsshape wide;
  wide.recsize = 64;
  stationfiles::dbsshape old;
  old.version = dbs_version_old;
  const row rows[] = {
      {"3000 QSOs, full nodes", station_log(3000), {}, {}, 3},
      {"small nodes, four levels", with_repeats(3000), {}, {6, 8, "CALLS"}, 4},
      {"seven-byte keys", with_repeats(500), {}, {7, 0, "CALLS"}, 2},
      {"one leaf", station_log(5), {}, {}, 1},
      {"no records", {}, {}, {}, 0},
      {"a 12-byte header", station_log(300), plain, {}, 2},
      {"records of 64 bytes", station_log(300), wide, {}, 2},
      {"version 3", station_log(300), old, {}, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tempdir d;
    ASSERT_TRUE(stationfiles::hamlog_write(d.path, r.qsos, r.dbs, r.ndx));
    EXPECT_GE(stationfiles::ndx_levels_built(), r.levels);
    std::string dbs = d.read("HAMLOG.DBS"), ndx = d.read("CALL.NDX");
    if (r.dbs.dbase) {
      ASSERT_EQ(dbsheader_read(reinterpret_cast<const uint8_t*>(dbs.data())).hdrsize, dbs_hdrsize);
    }
    std::string again = rebuilt(dbs, ndx);
    ASSERT_EQ(again.size(), ndx.size());
    EXPECT_TRUE(again == ndx) << "first difference at byte " << std::mismatch(again.begin(), again.end(), ndx.begin()).first - again.begin();
  }
}

TEST(ndx_rebuild, the_demo_stations_index_byte_for_byte) {
  tempdir d;
  ASSERT_TRUE(stationfiles::demo_write(d.path, std::string(KOB_SOURCE_DIR) + "/data/codes"));
  std::string ndx = d.read("CALL.NDX");
  ASSERT_GT(ndx.size(), 512u);
  EXPECT_TRUE(rebuilt(d.read("HAMLOG.DBS"), ndx) == ndx);
}

// An index in the fixture's layout with the parts the rebuild must carry over changed.
TEST(ndx_rebuild, keeps_the_layout_the_existing_file_shows) {
  tempdir d;
  std::vector<hamqso> qsos = with_repeats(400);
  ASSERT_TRUE(stationfiles::hamlog_write(d.path, qsos, {}, {6, 10, "UPPER(CALLS)"}));
  std::string dbs = d.read("HAMLOG.DBS"), ndx = d.read("CALL.NDX");
  // Header bytes the reader does not use, the spare word and the filler of every node.
  ndx[8] = 'x';
  ndx[16] = 1;
  ndx[511] = 'y';
  for (size_t b = ndx_block; b < ndx.size(); b += ndx_block) {
    ndx[b + ndxnode_spare] = 0x55;
    int n = le16(reinterpret_cast<const uint8_t*>(ndx.data()) + b);
    for (size_t i = ndxnode::entries + n * 16 + 4; i < ndx_block; ++i) ndx[b + i] = ' ';
  }
  std::optional<ndxlayout> l = ndxlayout_read(ndx);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->pernode, 10);
  EXPECT_EQ(l->filler, ' ');
  EXPECT_EQ(l->spare, 0x55);
  EXPECT_FALSE(l->falling);
  EXPECT_TRUE(l->blockcount);
  EXPECT_TRUE(rebuilt(dbs, ndx) == ndx);
}

// Equal keys of the existing index by falling record number stay so; a stated node size of 0
// is read from the nodes themselves.
TEST(ndx_rebuild, equal_keys_and_node_size_as_the_file_has_them) {
  tempdir d;
  std::vector<hamqso> qsos = station_log(60);
  for (auto& q : qsos) q.call = "JA1AAA";
  ASSERT_TRUE(stationfiles::hamlog_write(d.path, qsos, {}, {6, 12, "CALLS"}));
  std::string dbs = d.read("HAMLOG.DBS"), ndx = d.read("CALL.NDX");
  auto* b = reinterpret_cast<uint8_t*>(ndx.data());
  put16(b + ndxhdr_more::pernode, 0);
  // The leaves hold the records the other way round: 60, 59, ... 1.
  int32_t r = 60;
  for (size_t blk = 1; blk < ndx.size() / ndx_block; ++blk) {
    uint8_t* node = b + blk * ndx_block;
    int n = le16(node);
    bool leaf = le32(node + ndxnode::entries) == 0;
    for (int i = 0; i < n && leaf; ++i) put32(node + ndxnode::entries + i * 16 + ndxentry::recno, static_cast<uint32_t>(r--));
  }
  std::optional<ndxlayout> l = ndxlayout_read(ndx);
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->falling);
  EXPECT_EQ(l->pernode, 12);
  dbsimage db;
  ASSERT_EQ(dbsimage_read(dbs, l->keylen, db), dbscheck::ok);
  std::string again = ndx_rebuild(*l, db);
  tempdir out;
  out.write("NEW.NDX", again);
  testing::mapenv env;
  ndxreader x;
  ASSERT_EQ(ndx_open(x, env, out.path + "NEW.NDX"), 0);
  std::vector<int32_t> found;
  ndx_find(x, "JA1AAA", found, 100);
  ASSERT_EQ(found.size(), 60u);
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], static_cast<int32_t>(60 - i)) << i;
}

TEST(ndx_rebuild, databases_and_indexes_that_cannot_be_rebuilt) {
  tempdir d;
  ASSERT_TRUE(stationfiles::hamlog_write(d.path, station_log(50)));
  const std::string dbs = d.read("HAMLOG.DBS"), ndx = d.read("CALL.NDX");
  struct row {
    const char* name;
    std::string dbs;
    dbscheck want;
  };
  std::string notham = dbs, norecsize = dbs;
  notham[0] = 'X';
  norecsize[dbshdr::recsize] = norecsize[dbshdr::recsize + 1] = 0;
  // No records, but records of five bytes could not hold a call.
  std::string shortkey = dbs.substr(0, dbs_hdrsize) + "\x1a";
  put16(reinterpret_cast<uint8_t*>(shortkey.data()) + dbshdr::recsize, 5);
  put32(reinterpret_cast<uint8_t*>(shortkey.data()) + dbshdr::count, 0);
  const row rows[] = {
      {"whole", dbs, dbscheck::ok},
      {"without the end byte", dbs.substr(0, dbs.size() - 1), dbscheck::ok},
      {"the last record cut short", dbs.substr(0, dbs.size() - 10), dbscheck::cutshort},
      {"a record more than the count", dbs + std::string(hamrec::size, ' '), dbscheck::cutshort},
      {"only the header", dbs.substr(0, 100), dbscheck::cutshort},
      {"shorter than a header", dbs.substr(0, 11), dbscheck::notham},
      {"another first byte", notham, dbscheck::notham},
      {"records of no size", norecsize, dbscheck::notham},
      {"records too short for the call", shortkey, dbscheck::nocall},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    dbsimage db;
    EXPECT_EQ(dbsimage_read(r.dbs, 6, db), r.want);
  }
  // Index headers the lookup does not take.
  for (std::string bad : {ndx.substr(0, 21), std::string(512, '\0')}) EXPECT_FALSE(ndxlayout_read(bad));
  std::string wide = ndx;
  put16(reinterpret_cast<uint8_t*>(wide.data()) + ndxhdr::entrysize, 600);
  EXPECT_FALSE(ndxlayout_read(wide));
}

// An index whose keys are not the call fields of the records it names.
TEST(ndx_agreement, counts_entries_that_name_records_by_their_call) {
  tempdir d;
  std::vector<hamqso> qsos = station_log(200);
  ASSERT_TRUE(stationfiles::hamlog_write(d.path, qsos));
  std::string dbs = d.read("HAMLOG.DBS"), ndx = d.read("CALL.NDX");
  std::optional<ndxlayout> l = ndxlayout_read(ndx);
  ASSERT_TRUE(l);
  dbsimage db;
  ASSERT_EQ(dbsimage_read(dbs, l->keylen, db), dbscheck::ok);
  ndxagreement a = ndx_agreement(ndx, *l, db);
  EXPECT_EQ(a.same, 200u);
  EXPECT_EQ(a.other, 0u);
  EXPECT_EQ(a.highest, 200);
  // The same entries over records of other calls.
  std::vector<hamqso> others = station_log(200);
  for (auto& q : others) q.call = "JR" + q.call.substr(2);
  tempdir e;
  ASSERT_TRUE(stationfiles::hamlog_write(e.path, others));
  std::string otherdbs = e.read("HAMLOG.DBS");
  ASSERT_EQ(dbsimage_read(otherdbs, l->keylen, db), dbscheck::ok);
  a = ndx_agreement(ndx, *l, db);
  EXPECT_EQ(a.same, 0u);
  EXPECT_EQ(a.other, 200u);
}

}  // namespace
}  // namespace kob::testing
