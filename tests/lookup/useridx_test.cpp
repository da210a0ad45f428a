// The user-list index: the source kinds, the block layout, reuse and rebuild, search and statuses.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

#include "cfg/callpack.h"
#include "lookup/bytes.h"
#include "lookup/lookupfixture.h"
#include "lookup/srcreader.h"
#include "lookup/useridx.h"

namespace kob::testing {
namespace {

using stationfiles::liststation;

std::vector<liststation> numbered(int n) {
  std::vector<liststation> s;
  for (int i = 0; i < n; ++i) {
    char call[8];
    std::snprintf(call, sizeof call, "J%c%d%c%c%c", 'A' + i % 26, i / 26 % 10, 'A' + i / 260 % 26,
                  'A' + i / 6760 % 26, 'A');
    s.push_back({call, "NAME", "1001", "QTH", ""});
  }
  return s;
}

struct idxfixture : lookupfixture {
  std::string src = dir.path + "USER.TXT", idx = dir.path + "KOB_UZ01.IDX";
  std::string status;
  std::unique_ptr<idxctl> open() { return idx_open(tm.env, src, idx, status); }
  void touch(const std::string& path, int seconds) {
    struct stat st;
    ::stat(path.c_str(), &st);
    struct utimbuf t{st.st_atime, st.st_mtime + seconds};
    ::utime(path.c_str(), &t);
  }
};

TEST(SrcOpen, KindsByTheirSignatures) {
  struct row {
    const char* name;
    std::string bytes;
    int result, kind;
    std::string title;
  } rows[] = {
      {"text list", stationfiles::userlist_text("3My friends list title", numbered(3)), 0, 0,
       "3My friends list title"},
      {"text list of a long title", stationfiles::userlist_text(std::string(40, 'T'), numbered(3)), 0, 0,
       std::string(23, 'T')},
      {"binary list", stationfiles::userlist_binary("BINARY", numbered(3)), 0, 3,
       "BINARY" + std::string(17, ' ')},
      {"kind 1", stationfiles::userlist_header(1, "KIND ONE") + std::string(40, '\0'), 0, 1,
       "KIND ONE" + std::string(15, ' ')},
      {"kind 2", stationfiles::userlist_header(2, "KIND TWO") + std::string(28, '\0'), 0, 2,
       "KIND TWO" + std::string(15, ' ')},
      {"text of 92 bytes cannot be told", std::string(92, 'x'), -2, -1, ""},
      {"35 bytes", std::string(35, 'x'), -2, -1, ""},
      {"kind 3 without room for its sub-header offset", stationfiles::userlist_header(3, "T").substr(0, 93),
       -2, -1, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    idxfixture f;
    f.dir.write("USER.TXT", r.bytes);
    srcctx s;
    EXPECT_EQ(src_open(s, f.tm.env, f.src), r.result);
    if (r.result == 0) {
      EXPECT_EQ(s.kind, r.kind);
      EXPECT_EQ(s.title, r.title);
    }
    src_close(s);
  }
  idxfixture f;
  srcctx s;
  EXPECT_EQ(src_open(s, f.tm.env, f.dir.path + "NONE.TXT"), -1);
}

TEST(SrcRead, RecordsOfBothKindsAsText) {
  std::vector<liststation> s{{"JA1ABC", "ｲﾁﾛｳ", "100110", "東京都目黒区", "MEMO"},
                             {"JH1QRP", "ﾊﾅｺ", "", "", ""}};
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    idxfixture f;
    f.dir.write("USER.TXT", binary ? stationfiles::userlist_binary("L", s) : stationfiles::userlist_text("L", s));
    srcctx c;
    ASSERT_EQ(src_open(c, f.tm.env, f.src), 0);
    std::string call, text;
    uint64_t pos1 = 0, pos2 = 0, pos;
    ASSERT_EQ(src_next(c, call, pos1), 1);
    EXPECT_EQ(call, "JA1ABC");
    ASSERT_EQ(src_next(c, call, pos2), 1);
    EXPECT_EQ(call, "JH1QRP");
    EXPECT_EQ(src_next(c, call, pos), 0);
    ASSERT_EQ(src_reopen(c, f.tm.env), 0);
    EXPECT_GE(src_read(c, pos2, text), 0);
    EXPECT_EQ(text.substr(0, 25), "'JH1QRPﾊﾅｺ" + std::string(9, ' ') + "      ");
    EXPECT_GE(src_read(c, pos1, text), 0);
    std::string want = "'JA1ABCｲﾁﾛｳ" + std::string(8, ' ') + "100110東京都目黒区" + std::string(16, ' ') + "MEMO";
    EXPECT_EQ(text, want);
    src_close(c);
  }
}

// Whether the next start takes the index as it stands: a mark in its unused header area stays.
bool reusable_now(idxfixture& f) {
  std::string img = f.dir.read("KOB_UZ01.IDX");
  img[700] = 'M';
  f.dir.write("KOB_UZ01.IDX", img);
  return f.open() && f.dir.read("KOB_UZ01.IDX")[700] == 'M';
}

TEST(IdxBuild, BlocksOf7168WithDirectoryAndFiller) {
  struct row {
    int records;
    uint32_t blocks;
    uint64_t size;
  } rows[] = {
      {1, 1, 1024 + (128 + 1 + 56) * 8},
      {7168, 1, 1024 + (128 + 7168) * 8},  // a full block has no filler
      {7169, 2, 1024 + (128 + 7168) * 8 + (128 + 1 + 56) * 8},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.records);
    idxfixture f;
    std::vector<liststation> s = numbered(r.records);
    // A text list shorter than 93 bytes cannot be told from the binary kinds: a long title line.
    f.dir.write("USER.TXT", stationfiles::userlist_text("list" + std::string(60, '-'), s));
    auto c = f.open();
    ASSERT_TRUE(c) << f.status;
    EXPECT_EQ(f.status, "");
    EXPECT_EQ(c->records(), static_cast<uint32_t>(r.records));
    EXPECT_EQ(c->blocks(), r.blocks);
    std::string img = f.dir.read("KOB_UZ01.IDX");
    ASSERT_EQ(img.size(), r.size);
    auto* b = reinterpret_cast<const uint8_t*>(img.data());
    EXPECT_EQ(std::string(img.data() + 1020, 4), std::string("End\0", 4));
    EXPECT_EQ(le16(b + 640), 2);
    EXPECT_EQ(le32(b + 644), 128u);
    EXPECT_EQ(le32(b + 648), 7168u);
    EXPECT_EQ(le32(b + 652), 56u);
    // The last block: directory entries past the filled ones, and 56 fillers, hold 0xFFFFFFFF and 0.
    uint64_t last = 1024 + (r.blocks - 1) * uint64_t{(128 + 7168) * 8};
    uint32_t filled = static_cast<uint32_t>(r.records) - (r.blocks - 1) * 7168;
    uint32_t dirs = (filled + 55) / 56;
    for (uint32_t j = 0; j < 128; ++j) {
      const uint8_t* d = b + last + j * 8;
      if (j < dirs) {
        EXPECT_EQ(le32(d + 4), last + 1024 + j * 448) << j;
      } else {
        ASSERT_EQ(le32(d), 0xFFFFFFFFu) << j;
        ASSERT_EQ(le32(d + 4), 0u) << j;
      }
    }
    if (filled < 7168) {
      for (uint32_t e = 0; e < 56; ++e) ASSERT_EQ(le32(b + last + 1024 + (filled + e) * 8), 0xFFFFFFFFu);
    }
    // Keys ascend within each block.
    for (uint32_t e = 1; e < filled; ++e)
      ASSERT_LE(le32(b + last + 1024 + (e - 1) * 8), le32(b + last + 1024 + e * 8));
    // The first and the last station are found.
    for (const liststation* x : {&s.front(), &s.back()})
      EXPECT_EQ(idx_find(*c, f.tm.env, x->call).substr(0, 7), "'" + x->call) << x->call;
    EXPECT_EQ(idx_find(*c, f.tm.env, "ZZ9ZZZ"), "");
    // The finished index is taken as it stands at the next start.
    EXPECT_TRUE(reusable_now(f));
  }
}

TEST(IdxOpen, ReusedUntilTheSourceChanges) {
  idxfixture f;
  f.dir.write("USER.TXT", stationfiles::userlist_text("list", numbered(50)));
  ASSERT_TRUE(f.open());
  // A mark in the header's unused area shows whether the file was written again.
  auto marked = [&] {
    std::string img = f.dir.read("KOB_UZ01.IDX");
    img[700] = 'M';
    f.dir.write("KOB_UZ01.IDX", img);
  };
  auto still_marked = [&] { return f.dir.read("KOB_UZ01.IDX")[700] == 'M'; };
  marked();
  ASSERT_TRUE(f.open());
  EXPECT_TRUE(still_marked()) << "an unchanged source reuses its index";

  f.touch(f.src, 10);
  auto c = f.open();
  ASSERT_TRUE(c);
  EXPECT_FALSE(still_marked()) << "a touched source is indexed again";
  EXPECT_EQ(c->records(), 50u);
  const size_t whole = f.dir.read("KOB_UZ01.IDX").size();

  struct damage {
    const char* name;
    std::function<void(std::string&)> apply;
  } damages[] = {
      {"a build broken off leaves no identification", [](std::string& img) { std::fill_n(img.begin(), 128, '\0'); }},
      {"a file cut short", [](std::string& img) { img.resize(img.size() - 100); }},
      {"another format number", [](std::string& img) { img[640] = 3; }},
      {"another source size", [](std::string& img) { img[664] ^= 1; }},
  };
  for (const damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::string img = f.dir.read("KOB_UZ01.IDX");
    img[700] = 'M';
    d.apply(img);
    f.dir.write("KOB_UZ01.IDX", img);
    ASSERT_TRUE(f.open());
    EXPECT_FALSE(still_marked());
    EXPECT_EQ(f.dir.read("KOB_UZ01.IDX").size(), whole);
  }
}

TEST(IdxBuild, ABuildKilledAtAnyMomentIsNeverTrusted) {
  idxfixture f;
  std::vector<liststation> s = numbered(60000);
  f.dir.write("USER.TXT", stationfiles::userlist_text("list" + std::string(60, '-'), s));
  for (int delay_us : {0, 2000, 8000, 20000, 60000, 150000}) {
    SCOPED_TRACE(delay_us);
    std::filesystem::remove(f.idx);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string status;
      idx_open(f.tm.env, f.src, f.idx, status);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delay_us));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Whatever the kill left, the next start finds every station.
    auto c = f.open();
    ASSERT_TRUE(c) << f.status;
    EXPECT_EQ(c->records(), 60000u);
    for (int i : {0, 7167, 7168, 30000, 59999})
      ASSERT_EQ(idx_find(*c, f.tm.env, s[i].call).substr(1, 6), s[i].call) << i;
  }
}

TEST(IdxFind, PackedKeysAndStatuses) {
  idxfixture f;
  f.dir.write("USER.TXT", stationfiles::userlist_text(
                              "list", {{"JA1/AB", "SLASH", "", "", ""}, {"ja1abc", "LOWER", "", "", ""}}));
  auto c = f.open();
  ASSERT_TRUE(c);
  EXPECT_EQ(idx_find(*c, f.tm.env, "JA1 AB").substr(7, 5), "SLASH");  // "/" packs as a blank
  EXPECT_EQ(idx_find(*c, f.tm.env, "JA1ABC").substr(7, 5), "LOWER");  // case does not matter
  EXPECT_EQ(idx_find(*c, f.tm.env, "").size(), 0u);
  EXPECT_EQ(c->status, "B- KENSAKU KEY ERR");
  std::filesystem::remove(f.idx);
  EXPECT_EQ(idx_find(*c, f.tm.env, "JA1ABC"), "");
  EXPECT_EQ(c->status, "B- IDX fopen ERR");

  struct row {
    const char* name;
    std::string src, idx;
    const char* status;
  } rows[] = {
      {"no source", f.dir.path + "NONE.TXT", f.idx, "B- TXT fopen ERR"},
      {"source too short to tell", f.dir.write("SHORT.TXT", "title\r\n'JA1ABC\r\n"), f.idx, "B- TXT fopen ERR"},
      {"index in a missing folder", f.src, f.dir.path + "no/KOB_UZ01.IDX", "B- IDX fopen ERR"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string status;
    EXPECT_FALSE(idx_open(f.tm.env, r.src, r.idx, status));
    EXPECT_EQ(status, r.status);
  }
}

}  // namespace
}  // namespace kob::testing
