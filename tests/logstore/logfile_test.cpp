// The log file on disk byte for byte: append, read by number, rewrite, re-read and the size rule.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>

#include <string>

#include "logfixture.h"
#include "logstore/dupecheck.h"
#include "logstore/logline.h"
#include "support/deadline.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::show;
using testing::utf;

struct logfile : testing::logfixture {
  // A record line on disk for a call: the line of an otherwise empty contest record.
  std::string diskline(std::string_view call) {
    logrec r = qso(call, "7", "CW");
    std::string line = logrec_toline(r, cfg.mln);
    return line.substr(0, 200) + "\r\n";
  }
};

TEST_F(logfile, append_writes_crlf_records_and_builds_their_entries) {
  add("JA1ABC", "7", "CW", "1301M");
  add("jh2xyz", "14", "SSB", "", "S");
  std::string bytes = filebytes();
  ASSERT_EQ(bytes.size(), 404u);
  EXPECT_EQ(bytes.substr(0, 202), diskline("JA1ABC").substr(0, 174) + "1301M" + std::string(21, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(200, 2), "\r\n");
  EXPECT_EQ(bytes.substr(402, 2), "\r\n");
  EXPECT_EQ(bytes.substr(202, 6), "jh2xyz");

  // Entry 1 byte for byte: J A 1 = 20*1600+11*40+2, A B C = 11*1600+12*40+13, words low first.
  const uint16_t high = 20 * 1600 + 11 * 40 + 2, low = 11 * 1600 + 12 * 40 + 13;
  const uint8_t want[16] = {low & 0xFF, low >> 8, high & 0xFF, high >> 8, 1, 0, 4,
                            '1', '3', '0', '1', 'M', ' ', ' ', ' ', '1'};
  EXPECT_EQ(std::string(log.dupetable[0].b.begin(), log.dupetable[0].b.end()),
            std::string(std::begin(want), std::end(want)));
  // A contact outside the contest: band 0, blank key and flag; lower case packs as upper case.
  const dupeentry& e2 = log.dupetable[1];
  EXPECT_EQ(e2.recno(), 2);
  EXPECT_EQ(e2.band(), 0);
  EXPECT_EQ(e2.key(), "        ");
  EXPECT_EQ(e2.flag(), ' ');
  EXPECT_EQ(log.dupetable[2].recno(), 0);
}

TEST_F(logfile, cw_flag_only_with_cwf_one) {
  cfg.cwf = 1;
  add("JA1ABC", "7", "CW");
  add("JA1ABC", "7", "CWR");
  add("JA1ABC", "7", "C4W");
  cfg.cwf = 0;
  add("JA1ABC", "7", "CW");
  EXPECT_EQ(log.dupetable[0].band(), 0x84);
  EXPECT_EQ(log.dupetable[1].band(), 0x84);
  EXPECT_EQ(log.dupetable[2].band(), 0x04);
  EXPECT_EQ(log.dupetable[3].band(), 0x04);
}

TEST_F(logfile, lognget_reads_a_record_as_its_line) {
  add("JA1ABC", "7", "CW");
  add("JA2DEF", "14", "SSB");
  std::string line = lognget(log, cfg, 2).line;
  ASSERT_EQ(line.size(), 201u);
  EXPECT_EQ(line.substr(0, 6), "JA2DEF");
  EXPECT_EQ(line.back(), '\n');
  logrec r;
  logrec_fromline(line, r, cfg.mln);
  EXPECT_EQ(r.get(f_freq), "14  ");
  EXPECT_EQ(logread(log, cfg, logreader::corr_listline, 1).line, lognget(log, cfg, 1).line.substr(0, 200));
}

// The one read of every record (the load at start, an export) and the single reads by number
// take each record alike, whatever odd bytes a slot holds: the first read as the loader takes
// them (an end-of-file mark ends the file), the second as lognget does (it reads on after one).
TEST_F(logfile, one_read_of_every_record_gives_the_lines_of_the_single_reads) {
  std::string plain = diskline("JA1ABC");
  auto slot = [&](std::string_view with, size_t at) {
    std::string s = plain;
    s.replace(at, with.size(), with);
    return s;
  };
  struct oddcase {
    const char* name;
    std::string bytes;  // one 202-byte slot
  };
  const oddcase odd[] = {
      {"a whole record", plain},
      {"a lone CR inside is kept", slot("\r", 30)},
      {"CR LF inside ends the line there", slot("\r\n", 30)},
      {"a LF inside ends the line there", slot("\n", 30)},
      {"NUL bytes inside stay", slot(std::string_view("\0\0", 2), 40)},
      {"no line end at all: 201 characters", std::string(202, 'x')},
      {"a LF for its CR LF", slot("\n\n", 200)},
  };
  std::string file;
  for (const oddcase& c : odd) file += c.bytes;
  writefile(file);
  log.logcount = static_cast<uint16_t>(std::size(odd));
  logimage all, each;
  ASSERT_TRUE(logimage_read(all, log, cfg, 100).ok());
  ASSERT_TRUE(logimage_nget(each, log, cfg, log.logcount).ok());
  ASSERT_EQ(all.lines.size(), std::size(odd));
  ASSERT_EQ(each.lines.size(), std::size(odd));
  for (size_t i = 0; i < std::size(odd); ++i) {
    SCOPED_TRACE(odd[i].name);
    std::string single = lognget(log, cfg, static_cast<int>(i) + 1).line;
    EXPECT_EQ(std::string(all.lines[i]), single);
    EXPECT_EQ(std::string(each.lines[i]), single);
  }
  EXPECT_EQ(std::string(all.lines[0]), plain.substr(0, 200) + "\n");

  // A mark inside record 2: the loader stops at record 3, the single reads read it.
  writefile(plain + slot("\x1A", 20) + plain);
  log.logcount = 3;
  EXPECT_EQ(show(stops([&] { return logimage_read(all, log, cfg, 100); })), utf(u8"ログ読込みエラー(logreread)"));
  ASSERT_TRUE(logimage_nget(each, log, cfg, 3).ok());
  EXPECT_EQ(std::string(each.lines[1]), plain.substr(0, 20));
  EXPECT_EQ(std::string(each.lines[2]), plain.substr(0, 200) + "\n");
  // A count past the file's records is the single reads' own failure.
  EXPECT_EQ(show(stops([&] { return logimage_nget(each, log, cfg, 4); })), utf(u8"ログ読込みエラー (lognget)"));
}

// Records past the capacity fail as the capacity, unless a record up to the one past it is bad:
// that one fails first, as it did when the load read record by record.
TEST_F(logfile, the_load_meets_a_bad_record_before_the_capacity) {
  std::string plain = diskline("JA1ABC");
  struct capcase {
    const char* name;
    std::string file;
    std::u8string stop;
  };
  const capcase cases[] = {
      {"three records fit", plain + plain + plain, u8""},
      {"four are one too many", plain + plain + plain + plain, u8"ログサイズが"},
      {"a bad fourth record fails as a bad record", plain + plain + plain + "\x1A" + plain.substr(1),
       u8"ログ読込みエラー(logreread)"},
      {"a bad fifth record is not read", plain + plain + plain + plain + "\x1A" + plain.substr(1), u8"ログサイズが"},
  };
  for (const capcase& c : cases) {
    SCOPED_TRACE(c.name);
    writefile(c.file);
    logimage img;
    std::string stop = show(stops([&] { return logimage_read(img, log, cfg, 3); }));
    EXPECT_EQ(stop.substr(0, utf(c.stop).size()), utf(c.stop));
    if (c.stop.empty()) { EXPECT_EQ(img.lines.size(), 3u); }
  }
}

// The log area's read: the last records of the store's count, whatever else the file holds.
TEST_F(logfile, logtail_gives_the_last_records_of_the_count) {
  for (const char* call : {"JA1ABC", "JA2ABC", "JA3ABC", "JA4ABC"}) add(call, "7", "CW");
  struct row {
    const char* name;
    int count, rows;
    int first;
    std::vector<std::string> calls;
  } rows[] = {
      {"fewer records than rows", 3, 5, 1, {"JA1ABC", "JA2ABC", "JA3ABC"}},
      {"more records than rows", 4, 2, 3, {"JA3ABC", "JA4ABC"}},
      {"a record past the count is not shown", 2, 5, 1, {"JA1ABC", "JA2ABC"}},
      {"an empty log", 0, 5, 1, {}},
      {"no rows", 4, 0, 5, {}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    log.logcount = static_cast<uint16_t>(rw.count);
    logtailtext t = logtail(log, cfg, rw.rows);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.first, rw.first);
    std::vector<std::string> calls;
    for (const std::string& line : t.lines) {
      EXPECT_EQ(line.size(), 201u);
      calls.push_back(line.substr(0, 6));
    }
    EXPECT_EQ(calls, rw.calls);
  }
  log.logcount = 4;
  writefile(filebytes().substr(0, 3 * 202) + "\x1a");
  EXPECT_EQ(show(logtail(log, cfg, 5).error), utf(u8"ログ読込みエラー"));
  std::filesystem::remove(cfg.hlt);
  logtailtext gone = logtail(log, cfg, 5);
  EXPECT_TRUE(gone.ok());
  EXPECT_TRUE(gone.lines.empty());
}

TEST_F(logfile, every_reader_stops_with_its_own_messages) {
  struct readcase {
    logreader op;
    std::u8string open, seek, read;
  };
  const readcase cases[] = {
      {logreader::lognget, u8"ログオープンエラー (lognget)", u8"ログシークエラー (lognget)",
       u8"ログ読込みエラー (lognget)"},
      {logreader::logfind, u8"ログオープンエラー(logfind)", u8"ログシークエラー(logfind)",
       u8"ログ読込みエラー(logfind)"},
      {logreader::getdat_dsp, u8"ログオープンエラー (getdat_dsp fopen)",
       u8"ログシークエラー (getdat_dsp fseek)", u8"ログ読込みエラー (getdat_dsp fgets)"},
      {logreader::kobedit, u8"ログオープンエラー (kobedit fopen 1)", u8"ログシークエラー (kobedit fseek 1)",
       u8"ログ読込みエラー (kobedit fgets 1)"},
      {logreader::corr_listline, u8"ＫＯＢログオープン失敗。", u8"ＫＯＢログシーク失敗。",
       u8"ＫＯＢログ読込失敗。"},
  };
  for (const readcase& c : cases) {
    SCOPED_TRACE(utf(c.open));
    std::filesystem::remove(cfg.hlt);
    EXPECT_EQ(show(stops([&] { return logread(log, cfg, c.op, 1); })), utf(c.open));
    writefile(diskline("JA1ABC") + diskline("JA2ABC"));
    EXPECT_EQ(show(stops([&] { return logread(log, cfg, c.op, 0); })), utf(c.seek));
    EXPECT_EQ(show(stops([&] { return logread(log, cfg, c.op, 3); })), utf(c.read));
    EXPECT_EQ(stops([&] { return logread(log, cfg, c.op, 2); }), "");
  }
}

TEST_F(logfile, the_readers_open_their_own_ways) {
  add("JA1ABC", "7", "CW");
  ::chmod(cfg.hlt.c_str(), 0444);
  if (::access(cfg.hlt.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights over every file";
  // Opened for update as the output and correction readers are, a read-only log does not open.
  EXPECT_EQ(show(stops([&] { return lognget(log, cfg, 1); })), utf(u8"ログオープンエラー (lognget)"));
  EXPECT_EQ(stops([&] { return logread(log, cfg, logreader::logfind, 1); }), "");
  EXPECT_EQ(stops([&] { return logread(log, cfg, logreader::corr_listline, 1); }), "");
}

TEST_F(logfile, list_reader_wants_all_200_columns) {
  writefile(diskline("JA1ABC") + std::string(150, 'x') + "\r\n");
  EXPECT_EQ(logread(log, cfg, logreader::corr_listline, 1).line.size(), 200u);
  EXPECT_EQ(show(stops([&] { return logread(log, cfg, logreader::corr_listline, 2); })), utf(u8"ＫＯＢログ読込失敗。"));
  // The line readers take a short line as it is.
  EXPECT_EQ(lognget(log, cfg, 2).line, std::string(150, 'x') + "\n");
}

TEST_F(logfile, size_rule_of_reread) {
  struct sizecase {
    const char* name;
    std::string bytes;
    int count;
    std::u8string stop;
  };
  std::string two = diskline("JA1ABC") + diskline("JA2ABC");
  const sizecase cases[] = {
      {"empty file", "", 0, u8""},
      {"404 bytes", two, 2, u8""},
      {"405 bytes: an end-of-file mark", two + "\x1A", 2, u8""},
      {"405 bytes: any stray byte", two + "x", 2, u8""},
      {"406 bytes", two + "xx", 0, u8"ログサイズ不正(logreread)"},
      {"201 bytes", two.substr(0, 201), 0, u8"ログサイズ不正(logreread)"},
      {"a mark inside record 1 ends the file", "JA1\x1A" + two.substr(4), 0,
       u8"ログ読込みエラー(logreread)"},
      {"a record that begins with the mark", two.substr(0, 202) + "\x1A" + two.substr(203), 0,
       u8"ログ読込みエラー(logreread)"},
  };
  for (const sizecase& c : cases) {
    SCOPED_TRACE(c.name);
    writefile(c.bytes);
    log.logcount = 99;
    EXPECT_EQ(show(stops([&] { return logreread(log, cfg); })), utf(c.stop));
    if (c.stop.empty()) {
      EXPECT_EQ(log.logcount, c.count);
      EXPECT_EQ(log.dupetable[c.count].recno(), 0);
      for (int n = 1; n <= c.count; ++n) EXPECT_EQ(log.dupetable[n - 1].recno(), n);
    }
  }
}

TEST_F(logfile, reread_of_a_missing_file_is_an_empty_log) {
  log.logcount = 5;
  log.dupetable[0].setrecno(1);
  ASSERT_TRUE(logreread(log, cfg).ok());
  EXPECT_EQ(log.logcount, 0);
  EXPECT_EQ(log.dupetable[0].recno(), 0);
  // The first commit creates the file.
  add("JA1ABC", "7", "CW");
  EXPECT_EQ(filebytes().size(), 202u);
}

TEST_F(logfile, append_after_a_stray_byte_keeps_the_record_boundary) {
  writefile(diskline("JA1ABC") + diskline("JA2ABC") + "\x1A");
  ASSERT_TRUE(logreread(log, cfg).ok());
  ASSERT_EQ(log.logcount, 2);
  add("JA3ABC", "7", "CW");
  std::string bytes = filebytes();
  ASSERT_EQ(bytes.size(), 606u);
  EXPECT_EQ(bytes.substr(404, 6), "JA3ABC");
  EXPECT_EQ(lognget(log, cfg, 3).line.substr(0, 6), "JA3ABC");
  ASSERT_TRUE(logreread(log, cfg).ok());
  EXPECT_EQ(log.logcount, 3);
}

TEST_F(logfile, the_end_mark_follows_a_record_appended_after_a_pack) {
  writefile(diskline("JA1ABC") + diskline("JA2ABC") + diskline("JA3ABC"));
  ASSERT_TRUE(logreread(log, cfg).ok());
  // The pack rewrites the file shorter and re-reads it; entries past the end mark are stale.
  writefile(diskline("JA1ABC"));
  ASSERT_TRUE(logreread(log, cfg).ok());
  ASSERT_EQ(log.logcount, 1);
  EXPECT_EQ(log.dupetable[1].recno(), 0);
  EXPECT_EQ(log.dupetable[2].recno(), 3);
  add("JA4ABC", "7", "CW");
  EXPECT_EQ(log.dupetable[1].recno(), 2);
  EXPECT_EQ(log.dupetable[2].recno(), 0);
}

TEST_F(logfile, update_of_record_one_leaves_the_others_byte_for_byte) {
  add("JA1ABC", "7", "CW", "1301M");
  add("JA2ABC", "14", "SSB", "1401M");
  add("JA3ABC", "21", "SSB", "1501M");
  std::string before = filebytes();
  logrec r = qso("JA1ABC", "28", "CW", "2001H", "C");
  r.set(f_name, "ヤマダ");
  ASSERT_TRUE(logupdate(log, cfg, 1, r).ok());
  std::string after = filebytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(202), before.substr(202));
  EXPECT_EQ(after.substr(0, 202), logrec_toline(r, cfg.mln).substr(0, 200) + "\r\n");
  EXPECT_EQ(log.dupetable[0].band(), 10);
  EXPECT_EQ(log.dupetable[0].key(), "2001H   ");
  EXPECT_EQ(log.dupetable[1].key(), "1401M   ");
  // Marked deleted: the entry no longer counts.
  r.set(f_csd, "D");
  ASSERT_TRUE(logupdate(log, cfg, 1, r).ok());
  EXPECT_EQ(log.dupetable[0].band(), 0);
  EXPECT_EQ(log.dupetable[0].flag(), ' ');
}

TEST_F(logfile, update_and_append_failures_stop_the_program) {
  logrec r = qso("JA1ABC", "7", "CW");
  EXPECT_EQ(show(stops([&] { return logupdate(log, cfg, 1, r); })), utf(u8"ログオープンエラー (kobedit fopen 2)"));
  add("JA1ABC", "7", "CW");
  // Past the last record a rewrite would leave a hole in the file.
  EXPECT_EQ(show(stops([&] { return logupdate(log, cfg, 2, r); })), utf(u8"ログシークエラー (kobedit fseek 2)"));
  EXPECT_EQ(show(stops([&] { return logupdate(log, cfg, 0, r); })), utf(u8"ログシークエラー (kobedit fseek 2)"));
  EXPECT_EQ(filebytes().size(), 202u);
  cfg.hlt = dir + "/no/such/dir/L.TXT";
  EXPECT_EQ(show(stops([&] { return append("JA2ABC", "7", "CW"); })), utf(u8"ＫＯＢログオープン失敗 (kobinput)"));
}

TEST_F(logfile, a_write_that_runs_out_of_room_leaves_only_whole_records) {
  // A full disk takes part of the line; the next start must still read the log.
  struct fullcase {
    const char* name;
    std::string before;
  };
  const fullcase cases[] = {
      {"two records", diskline("JA1ABC") + diskline("JA2ABC")},
      {"two records and an end-of-file mark", diskline("JA1ABC") + diskline("JA2ABC") + "\x1A"},
  };
  for (const fullcase& c : cases) {
    SCOPED_TRACE(c.name);
    writefile(c.before);
    ASSERT_TRUE(logreread(log, cfg).ok());
    ASSERT_EQ(log.logcount, 2);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 404 + 100;
    auto oldsig = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string msg = stops([&] { return append("JA3ABC", "7", "CW"); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsig);
    EXPECT_EQ(show(msg), utf(u8"ＫＯＢログ書込失敗 (kobinput)"));
    EXPECT_EQ(filebytes(), c.before.substr(0, 404));
    EXPECT_EQ(show(stops([&] { return logreread(log, cfg); })), "");
    EXPECT_EQ(log.logcount, 2);
  }
}

TEST_F(logfile, at_the_capacity_nothing_is_written_and_the_log_loads_again) {
  cfg.lsz = 3;
  log.dupetable.assign(4, dupeentry{});
  for (int i = 0; i < 3; ++i) add("JA1ABC", "7", "CW");
  const std::string before = filebytes();
  ASSERT_EQ(before.size(), 3u * 202);
  EXPECT_EQ(show(stops([&] { return append("JA9XYZ", "7", "CW"); })),
            utf(u8"ログサイズが [KOB.CFG] の指定値 [LSZ=] を超過しました。\n[LSZ=] の値を増やして下さい。 (MAX = 65535)"));
  EXPECT_EQ(filebytes(), before);
  log.logcount = 0;
  ASSERT_TRUE(logreread(log, cfg).ok());
  EXPECT_EQ(log.logcount, 3);
  // A file with more records than LSZ= (written by an older version) still stops the start.
  writefile(before + diskline("JA9XYZ"));
  EXPECT_EQ(show(stops([&] { return logreread(log, cfg); })), show(msg_capacity));
}

TEST_F(logfile, a_count_past_sixteen_bits_still_stops_at_the_capacity) {
  // 65537 records would leave a 16-bit count of 1 and hide the rest of the file.
  writefile("");
  std::filesystem::resize_file(cfg.hlt, 65537u * 202);
  EXPECT_EQ(show(stops([&] { return logreread(log, cfg); })), show(msg_capacity));
}

TEST_F(logfile, a_pipe_or_device_named_as_the_log_never_hangs_the_program) {
  // HLT= naming a pipe by mistake: nobody writes to it, so an open that waits for a writer
  // would never return. Each operation runs in a child that must end within five seconds, and
  // ends as for a missing log: the re-read finds no records, the others fail with their message.
  std::string pipe = dir + "/P.TXT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  struct opcase {
    const char* name;
    std::string log;
    std::function<logstatus()> run;
    const char8_t* message;  // nullptr: goes on, with no records
  };
  logrec r = qso("JA1ABC", "7", "CW");
  const opcase cases[] = {
      {"re-read: an empty log", pipe, [&] { return logreread(log, cfg); }, nullptr},
      {"the worked-before reader fails", pipe, [&] { return logread(log, cfg, logreader::logfind, 1); },
       u8"ログオープンエラー(logfind)"},
      {"the list reader fails", pipe, [&] { return logread(log, cfg, logreader::corr_listline, 1); },
       u8"ＫＯＢログオープン失敗。"},
      {"the append fails", pipe, [&] { return logappend(log, cfg, r); }, u8"ＫＯＢログオープン失敗 (kobinput)"},
      {"the rewrite fails", pipe, [&] { return logupdate(log, cfg, 1, r); },
       u8"ログオープンエラー (kobedit fopen 2)"},
      {"a device: the append fails before writing", "/dev/full", [&] { return logappend(log, cfg, r); },
       u8"ＫＯＢログオープン失敗 (kobinput)"},
  };
  for (const opcase& c : cases) {
    SCOPED_TRACE(c.name);
    cfg.hlt = c.log;
    log.logcount = 1;
    auto status = testing::in_child(
        [&] {
          std::string msg = stops(c.run);
          if (!c.message) return msg.empty() ? log.logcount : 101;
          return show(msg) == utf(c.message) ? 100 : 102;
        },
        5000);
    ASSERT_TRUE(status.has_value()) << "still waiting after five seconds";
    EXPECT_EQ(*status, c.message ? 100 : 0);
  }
}

TEST_F(logfile, the_log_name_is_a_dos_name) {
  add("JA1ABC", "7", "CW");
  // Written in another case and with DOS separators, the name finds the same file.
  cfg.hlt = dir + "\\l.txt";
  EXPECT_EQ(lognget(log, cfg, 1).line.substr(0, 6), "JA1ABC");
  add("JA2ABC", "7", "CW");
  EXPECT_EQ(std::filesystem::file_size(dir + "/L.TXT"), 404u);
}

}  // namespace
}  // namespace kob
