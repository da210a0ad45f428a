// The append onto realistic HAMLOG files: headers, counts, text records, the end byte, the copies,
// and the lookup finding the new QSOs once HAMLOG's index is rebuilt.
#include <gtest/gtest.h>

#include <filesystem>

#include "hamappend/appendfixture.h"
#include "hamappend/hamdb.h"
#include "lookup/hamlog.h"
#include "lookup/lookupstate.h"
#include "support/text.h"

namespace kob::testing {
namespace {

namespace fs = std::filesystem;

// CALL.NDX made anew from the calls of HAMLOG.DBS, as HAMLOG's rebuild would.
void rebuild_index(appendfixture& f) {
  std::string dbs = f.dir.read("HAMLOG.DBS");
  uint32_t count = le32at(dbs, dbshdr::count);
  uint16_t hdr = static_cast<uint16_t>(static_cast<uint8_t>(dbs[8]) | static_cast<uint8_t>(dbs[9]) << 8);
  uint16_t size = static_cast<uint16_t>(static_cast<uint8_t>(dbs[10]) | static_cast<uint8_t>(dbs[11]) << 8);
  std::vector<stationfiles::ndxkey> keys;
  for (uint32_t n = 1; n <= count; ++n)
    keys.push_back({dbs.substr(hdr + (n - 1) * size + hamrec::call, 6), static_cast<int32_t>(n)});
  f.dir.write("CALL.NDX", stationfiles::ndx_image(keys));
}

std::vector<std::string> lookup_rows(appendfixture& f, std::string_view call) {
  f.cfg.hap = 16;
  f.cfg.uzp = 20;
  lookupstate ls;
  EXPECT_EQ(hamlog_init(ls.ham, ls.ndx, f.cfg, f.tm.m), 0);
  logrec page;
  page.set(f_call, call);
  hamlog_lookup(ls.ham, ls.ndx, f.cfg, f.tm.m, page);
  std::vector<std::string> rows;
  for (int r = f.cfg.hap - 1; r < f.cfg.uzp - 1; ++r) rows.push_back(f.tm.row(r));
  return rows;
}

TEST(hamlog_append, OntoARealisticDatabase) {
  appendfixture f(3000);
  ASSERT_EQ(f.dbs.size(), dbs_hdrsize + 3000u * hamrec::size + 1);
  f.log({record("JH1NEW", "7", " ", "千葉県市川市", "op=JA1ZZZ"), record("JA3XYZ", "14", " "),
         record("JA1DEL", "21", "D"), record("JR6AAA", "21", "S", "沖縄県")});
  EXPECT_EQ(f.append(hamrm2::contest), -1) << f.out.message;
  EXPECT_TRUE(f.copied);

  std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");
  ASSERT_EQ(dbs.size(), dbs_hdrsize + 3003u * hamrec::size + 1);
  EXPECT_EQ(le32at(dbs, dbshdr::count), 3003u);
  EXPECT_EQ(dbs.back(), '\x1a');
  EXPECT_EQ(dbs.substr(1, 3), std::string("\x1a\x0c\x14", 3)) << "the header dated 2026-12-20";
  EXPECT_EQ(dbs.substr(12, dbs_hdrsize - 12), f.dbs.substr(12, dbs_hdrsize - 12))
      << "the field descriptors are left as they were";
  EXPECT_EQ(dbs.substr(0, dbs_hdrsize + 3000 * hamrec::size).substr(12),
            f.dbs.substr(0, dbs_hdrsize + 3000 * hamrec::size).substr(12));
  EXPECT_EQ(le32at(dbr, dbrhdr::count), le32at(f.dbr, dbrhdr::count) + 3);
  EXPECT_EQ(dbr.substr(0, f.dbr.size()).substr(dbrhdr::size), f.dbr.substr(dbrhdr::size));

  // The first new record and its text record.
  size_t rec = dbs_hdrsize + 3000 * hamrec::size;
  EXPECT_EQ(dbs.substr(rec, 8), " JH1NEW ");
  uint32_t ptr = le32at(dbs, rec + hamrec::text);
  EXPECT_EQ(ptr, f.dbr.size());
  std::string qth = "千葉県市川市", rm1 = "op=JA1ZZZ";
  ASSERT_GT(dbr.size(), ptr + 3);
  EXPECT_EQ(static_cast<uint8_t>(dbr[ptr]), qth.size());
  EXPECT_EQ(static_cast<uint8_t>(dbr[ptr + 1]), rm1.size());
  EXPECT_EQ(dbr.substr(ptr + 3, qth.size() + rm1.size()), qth + rm1);

  // The copies hold the files as they were.
  EXPECT_EQ(f.dir.read("HAMLOG.BKS"), f.dbs);
  EXPECT_EQ(f.dir.read("HAMLOG.BKR"), f.dbr);

  rebuild_index(f);
  std::vector<std::string> rows = lookup_rows(f, "JH1NEW");
  EXPECT_EQ(rows[0].substr(0, 23), " 240427 2105J 7   CW   ") << rows[0];
  EXPECT_NE(rows[0].find(utf(u8"千葉県市川市")), std::string::npos) << rows[0];
  EXPECT_EQ(lookup_rows(f, "JA1DEL")[0].find_first_not_of(' '), std::string::npos)
      << "a deleted contact is not appended";
}

TEST(hamlog_append, AllDeletedLeavesTheFilesAsTheyWere) {
  appendfixture f(50);
  f.log({record("JA1AAA", "7", "D"), record("JA1AAB", "7", "D")});
  EXPECT_EQ(f.append(hamrm2::contest), -1) << f.out.message;
  EXPECT_FALSE(f.copied);
  EXPECT_EQ(f.dir.read("HAMLOG.DBS"), f.dbs);
  EXPECT_EQ(f.dir.read("HAMLOG.DBR"), f.dbr);
  EXPECT_FALSE(fs::exists(f.dir.path + "HAMLOG.BKS"));
  EXPECT_FALSE(fs::exists(f.dir.path + "HAMLOG.BKR"));
}

TEST(hamlog_append, EmptyTextsStillCountATextRecord) {
  appendfixture f(10);
  f.log({record("JA1AAA", "7", " ")});
  EXPECT_EQ(f.append(hamrm2::empty), -1) << f.out.message;
  std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");
  EXPECT_EQ(le32at(dbs, dbs_hdrsize + 10 * hamrec::size + hamrec::text), 0u);
  EXPECT_EQ(dbr.size(), f.dbr.size());
  EXPECT_EQ(le32at(dbr, dbrhdr::count), le32at(f.dbr, dbrhdr::count) + 1);
}

TEST(hamlog_append, ARecordSizeOtherThan58) {
  struct row {
    uint16_t recsize;
  } rows[] = {{60}, {64}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.recsize);
    stationfiles::dbsshape shape;
    shape.recsize = r.recsize;
    appendfixture f(20, shape);
    f.log({record("JH1NEW", "7", " ", "千葉県市川市")});
    EXPECT_EQ(f.append(hamrm2::contest), -1) << f.out.message;
    std::string dbs = f.dir.read("HAMLOG.DBS");
    ASSERT_EQ(dbs.size(), dbs_hdrsize + 21u * r.recsize + 1);
    size_t rec = dbs_hdrsize + 20u * r.recsize;
    EXPECT_EQ(dbs.substr(rec, 8), " JH1NEW ");
    EXPECT_EQ(dbs.substr(rec + hamrec::size, r.recsize - hamrec::size),
              std::string(r.recsize - hamrec::size, '\0'));
    rebuild_index(f);
    EXPECT_EQ(lookup_rows(f, "JH1NEW")[0].substr(0, 23), " 240427 2105J 7   CW   ");
  }
}

TEST(hamdb, OpenRefusesWhatIsNoHamlogFile) {
  struct row {
    const char* name;
    std::function<void(appendfixture&)> damage;
    int error;
  } rows[] = {
      {"whole", [](appendfixture&) {}, 0},
      {"version 03", [](appendfixture& f) {
         std::string s = f.dbs;
         s[0] = 0x03;
         f.dir.write("HAMLOG.DBS", s);
       }, 0},
      {"no HAMLOG.DBS", [](appendfixture& f) { fs::remove(f.cfg.has); }, hamerr::open},
      {"a directory", [](appendfixture& f) {
         fs::remove(f.cfg.has);
         fs::create_directory(f.cfg.has);
       }, hamerr::open},
      {"short header", [](appendfixture& f) { f.dir.write("HAMLOG.DBS", "\x1a\x18\x01"); },
       hamerr::header},
      {"wrong first byte", [](appendfixture& f) { f.dir.write("HAMLOG.DBS", "X" + f.dbs.substr(1)); },
       hamerr::notham},
      {"record size 0", [](appendfixture& f) {
         std::string s = f.dbs;
         s[10] = s[11] = 0;
         f.dir.write("HAMLOG.DBS", s);
       }, hamerr::notham},
      {"cut short", [](appendfixture& f) { f.dir.write("HAMLOG.DBS", f.dbs.substr(0, f.dbs.size() - 30)); },
       hamerr::mismatch},
      {"no HAMLOG.DBR", [](appendfixture& f) { fs::remove(f.cfg.har); }, hamerr::open},
      {"DBR mark", [](appendfixture& f) { f.dir.write("HAMLOG.DBR", "Z" + f.dbr.substr(1)); },
       hamerr::notham},
      {"DBR header short", [](appendfixture& f) { f.dir.write("HAMLOG.DBR", "\x1a\x01"); },
       hamerr::header},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    appendfixture f(5);
    r.damage(f);
    hamdb db;
    EXPECT_EQ(hamdb_open(db, f.cfg.has, f.cfg.har), r.error);
    EXPECT_EQ(db.dbs.fd.ok(), r.error == 0);
    EXPECT_EQ(db.dbr.fd.ok(), r.error == 0);
  }
}

TEST(hamlog_append, OpenFailureEndsTheRunWithItsMessage) {
  appendfixture f(5);
  fs::remove(f.cfg.har);
  f.log({record("JA1AAA", "7", " ")});
  EXPECT_EQ(f.append(hamrm2::contest), 1);
  EXPECT_EQ(f.out.message, "[" + f.cfg.has + "] or [" + f.cfg.har + "] open Error (5)");
  EXPECT_EQ(f.dir.read("HAMLOG.DBS"), f.dbs);
}

}  // namespace
}  // namespace kob::testing
