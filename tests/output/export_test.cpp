// The exports: ADIF read back by a reader of its own, Cabrillo, the CSV of today's HAMLOG and the
// R2.1 electronic log against reviewed copies, the clock in UTC, exact frequencies from the
// rig link's side file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "frame/version.h"
#include "hamappend/hamcsv.h"
#include "logstore/logfile.h"
#include "output/export.h"
#include "output/outfixture.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::golden;
using testing::show;
using testing::utf;

// An ADIF reader written from the format's definition, not from the writer: an optional header
// ended by <EOH>, then fields "<NAME:length[:type]>data" with the length in bytes, records ended
// by <EOR>, names in any case, anything between fields ignored.
struct adifdata {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;
  std::string error;
};

adifdata adif_parse(std::string_view s) {
  adifdata d;
  std::map<std::string, std::string> cur;
  size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    size_t close = s.find('>', i);
    if (close == std::string_view::npos) {
      d.error = "unclosed field";
      break;
    }
    std::string spec(s.substr(i + 1, close - i - 1));
    for (char& c : spec) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    i = close + 1;
    if (spec == "EOH") {
      d.header = cur;
      cur.clear();
      continue;
    }
    if (spec == "EOR") {
      d.records.push_back(cur);
      cur.clear();
      continue;
    }
    size_t c1 = spec.find(':');
    if (c1 == std::string::npos) {
      d.error = "field without length: " + spec;
      break;
    }
    size_t len = std::stoul(spec.substr(c1 + 1, spec.find(':', c1 + 1) - c1 - 1));
    if (i + len > s.size()) {
      d.error = "data past the end";
      break;
    }
    cur[spec.substr(0, c1)] = std::string(s.substr(i, len));
    i += len;
  }
  if (!cur.empty() && d.error.empty()) d.error = "fields after the last <EOR>";
  return d;
}

// The output of a shell command, its last line end taken off.
std::string command(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "(popen failed)";
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The ADI file as adif-parser-ts from the npm registry reads it (tools/adifreader). The test
// command installs it with tools/install-deps.sh; a checkout that has not run that yet gets it
// here, by its lock file, from npm's cache when it holds it.
adifdata adif_by_npm(const std::string& path) {
  adifdata d;
  std::string reader = std::string(KOB_SOURCE_DIR) + "/tools/adifreader";
  if (!std::filesystem::exists(reader + "/node_modules/adif-parser-ts"))
    command("npm ci --prefix '" + reader + "' --prefer-offline --no-audit --no-fund --silent 2>&1");
  std::string text = command("node '" + reader + "/read.js' '" + path + "' 2>&1");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    std::map<std::string, std::string> fields;
    size_t tab = line.find('\t');
    std::string kind = line.substr(0, tab);
    while (tab != std::string::npos) {
      size_t next = line.find('\t', tab + 1);
      std::string f = line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
      size_t eq = f.find('=');
      fields[f.substr(0, eq)] = eq == std::string::npos ? "" : f.substr(eq + 1);
      tab = next;
    }
    if (kind == "header") {
      fields.erase("TEXT");
      d.header = fields;
    } else if (kind == "record") {
      d.records.push_back(fields);
    } else {
      d.error += line + "\n";
    }
  }
  return d;
}

// The small contest log, one contact with every text field filled, one at the year's end, and
// the rig link's side file: an exact kHz for record 4, a line whose record was renumbered by a
// pack (its call no longer matches), two damaged lines and a later line for record 4.
struct exports : ::testing::Test, testing::outworld {
  // Year, month, day, hour and minute from "YYMMDDHHMM".
  static void stamp(logrec& r, std::string_view yymmddhhmm) {
    const int fields[] = {f_year, f_month, f_day, f_hour, f_minute};
    for (size_t i = 0; i < std::size(fields); ++i) r.set(fields[i], yymmddhhmm.substr(2 * i, 2));
  }
  void SetUp() override {
    add_small_log();
    logrec r = qso("JR1XYZ", "430", "FM", "10B", "C");
    r.set(f_portable, "2");
    stamp(r, "2612200930");
    r.set(f_hisrst, "59");
    r.set(f_myrst, "57");
    r.set(f_sentno, "13M");
    r.set(f_name, "山田　太郎");
    r.set(f_qth, "東京都港区\"芝\"");
    r.set(f_code, "100105");
    r.set(f_grid, "PM95UQ");
    r.set(f_qsl, "J");
    r.set(f_remarks, "QSL \"via\" bureau");
    add_record(r);
    logrec y = qso("JA0NEW", "3.5", "CW", "09M", "C");
    stamp(y, "2701010530");
    y.set(f_hisrst, "599");
    y.set(f_myrst, "599");
    y.set(f_sentno, "13M");
    y.set(f_qsl, "N");
    y.set(f_name, "ﾔﾏﾀﾞ ｼﾞｭﾝｲﾁﾛｰ");
    y.set(f_qth, "ｻｯﾎﾟﾛｼ");
    add_record(y);
    // Out of record order; of two lines of one record that match, the first counts.
    std::ofstream(dir + "/L.KHZ", std::ios::binary) << "4 JA3CCC 261220 0110 14025.500\r\n"
                                                       "2 JA9ZZZ 261220 0003 7009.000\r\n"
                                                       "2 JA1AAA 261220 0003 7001.000\r\n"
                                                       "garbage\r\n"
                                                       "3 JA1AAA 261220 0007 abc\r\n"
                                                       "4 JA3CCC 261220 0110 14099.000\r\n";
  }
};

TEST_F(exports, each_file_from_f19_matches_its_reviewed_copy) {
  struct row {
    std::vector<std::string> keys;
    const char* file;
    const char* copy;
  } rows[] = {
      {{"6"}, "L.ADI", "small.adi"},
      {{"7"}, "L.CBR", "small.cbr"},
      {{"8", "1"}, "L.CSV", "small_hamlog.csv"},
      {{"9"}, "L.R2", "small_r2.txt"},
      {{"0"}, "L.ADX", "small.adx"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.copy);
    EXPECT_EQ(f19(r.keys), "");
    golden(r.copy, file(r.file));
    EXPECT_FALSE(exists("JARL_LOG.TXT"));
  }
}

// The command line reads the log once into records and loads the dupetable only for the forms
// whose writer reads the tally: each file is the one F19 writes from the running logger.
TEST_F(exports, the_command_lines_one_read_gives_each_file_f19_gives) {
  struct row {
    exportkind kind;
    const char* file;
    const char* copy;
  } rows[] = {
      {exportkind::adif, "L.ADI", "small.adi"},   {exportkind::cabrillo, "L.CBR", "small.cbr"},
      {exportkind::csv, "L.CSV", "small_hamlog.csv"}, {exportkind::r2, "L.R2", "small_r2.txt"},
      {exportkind::adx, "L.ADX", "small.adx"},
  };
  exportinfo info;
  info.version = kob_version;
  info.csvline = [](std::string_view line) { return hamcsv_line(line, hamrm2::contest, " "); };
  for (const row& r : rows) {
    SCOPED_TRACE(r.copy);
    logstore fresh(k.m.env);
    bool tallied = export_tallied(r.kind);
    if (tallied) { ASSERT_TRUE(logreserve(fresh, k.cfg).ok()); }
    logrecords recs;
    ASSERT_TRUE(logimage_read(recs, fresh, k.cfg, k.cfg.lsz).ok());
    ASSERT_EQ(recs.lines.size(), static_cast<size_t>(k.log.logcount));
    if (tallied) { ASSERT_TRUE(logimage_load(fresh, k.cfg, recs).ok()); }
    EXPECT_EQ(export_records(r.kind, k.cfg, fresh, std::move(recs), k.t, k.out, k.way, info, out + r.file), "");
    golden(r.copy, file(r.file));
  }
}

// A log that is not there is an empty log to the load, but a run over its records stops as F19's
// own read of them does, and writes nothing.
TEST_F(exports, the_command_lines_export_of_a_missing_log_stops_as_f19s_does) {
  k.cfg.hlt = out + "NONE.TXT";
  exportinfo info;
  auto stop = [&](const std::function<void()>& run) {
    try {
      run();
    } catch (const leaving& e) {
      EXPECT_EQ(e.status, 1);
      return k.way.message;
    }
    return std::string("(no stop)");
  };
  std::string f19 = stop([&] { export_write(exportkind::adif, k.cfg, k.log, k.t, k.out, k.way, info, out + "A.ADI"); });
  logstore fresh(k.m.env);
  logrecords recs;
  ASSERT_TRUE(logimage_read(recs, fresh, k.cfg, k.cfg.lsz).ok());
  EXPECT_TRUE(recs.lines.empty());
  std::string cli = stop([&] {
    export_records(exportkind::adif, k.cfg, fresh, std::move(recs), k.t, k.out, k.way, info, out + "B.ADI");
  });
  EXPECT_EQ(cli, f19);
  EXPECT_EQ(show(cli), utf(u8"ログオープンエラー (lognget)"));
  EXPECT_FALSE(exists("A.ADI") || exists("B.ADI"));
}

// A log whose files run over many of the pieces they are written in: each record whole, the
// deleted ones left out, the header's count of the fields left out (a kanji name on each record,
// counted before the records are written) right, and the command line's file the same as F19's.
TEST_F(exports, a_long_log_is_written_whole_in_pieces_with_the_count_of_what_adif_leaves_out) {
  constexpr int records = 1500;
  std::string bytes;
  int deleted = 0;
  for (int n = 1; n <= records; ++n) {
    char call[8];
    std::snprintf(call, sizeof call, "JA%d%03d", n % 10, n % 1000);
    bool gone = n % 100 == 0;
    deleted += gone;
    logrec r = qso(call, "7", "CW", "13M", gone ? "D" : "C");
    stamp(r, "2612201200");
    r.set(f_name, "山田");
    r.set(f_remarks, "QSL via bureau, thanks for the contact");
    std::string line = logrec_toline(r, k.cfg.mln);
    bytes += line.substr(0, logline_width) + "\r\n";
  }
  writefile(bytes);
  k.log.logcount = records;
  exportinfo info;
  info.version = kob_version;
  for (exportkind kind : {exportkind::adif, exportkind::adx}) {
    SCOPED_TRACE(kind == exportkind::adif ? "adif" : "adx");
    EXPECT_EQ(export_write(kind, k.cfg, k.log, k.t, k.out, k.way, info, out + "F19"), "");
    logstore fresh(k.m.env);
    logrecords recs;
    ASSERT_TRUE(logimage_read(recs, fresh, k.cfg, k.cfg.lsz).ok());
    EXPECT_EQ(export_records(kind, k.cfg, fresh, std::move(recs), k.t, k.out, k.way, info, out + "CLI"), "");
    std::string f19 = file("F19");
    ASSERT_GT(f19.size(), 4u << 16);
    EXPECT_TRUE(file("CLI") == f19);
    size_t kept = records - deleted;
    if (kind == exportkind::adx) {
      EXPECT_EQ(command("xmllint --xpath 'count(/ADX/RECORDS/RECORD/NAME_INTL)' '" + out + "F19'"), std::to_string(kept));
      continue;
    }
    adifdata d = adif_parse(f19);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.records.size(), kept);
    for (const auto& rec : d.records) {
      EXPECT_EQ(rec.at("CALL").size(), 6u);
      EXPECT_EQ(rec.at("COMMENT"), "QSL via bureau, thanks for the contact");
      EXPECT_EQ(rec.count("NAME"), 0u);
    }
    EXPECT_NE(f19.find("; " + std::to_string(kept) + " fields with other characters (kanji) are left out"),
              std::string::npos);
  }
}

TEST_F(exports, another_reader_takes_every_field_of_every_adif_record) {
  ASSERT_EQ(f19({"6"}), "");
  std::string s = file("L.ADI");
  ASSERT_NE(s[0], '<');
  adifdata d = adif_parse(s);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.header["ADIF_VER"], "3.1.4");
  EXPECT_EQ(d.header["PROGRAMID"], "KOB");
  EXPECT_FALSE(d.header["PROGRAMVERSION"].empty());
  using rec = std::map<std::string, std::string>;
  auto contact = [](const char* call, const char* date, const char* time, const char* band, const char* freq,
                    const char* mode, const char* rst, const char* sent, const char* rcvd) {
    return rec{{"CALL", call},         {"QSO_DATE", date}, {"TIME_ON", time},       {"BAND", band},
               {"FREQ", freq},         {"MODE", mode},     {"RST_SENT", rst},       {"RST_RCVD", rst},
               {"STX_STRING", sent},   {"SRX_STRING", rcvd}};
  };
  std::vector<rec> want = {
      contact("JA1AAA", "20261219", "1501", "40m", "7.000", "CW", "599", "13M", "13M"),
      contact("JA2BBB", "20261219", "1503", "40m", "7.000", "CW", "599", "13M", "20M"),
      contact("JA1AAA", "20261219", "1507", "40m", "7.000", "CW", "599", "13M", "13M"),
      contact("JA3CCC/1", "20261219", "1610", "20m", "14.0255", "SSB", "59", "13M", "13P"),
      contact("JA1AAA", "20261219", "1612", "20m", "14.000", "SSB", "59", "13M", "13M"),
      contact("JA4DDD", "20261219", "1615", "20m", "14.000", "SSB", "59", "13M", "13H"),
      contact("JA5EEE", "20261219", "1701", "15m", "21.000", "CW", "599", "13M", "36M"),
      contact("JA5EEE", "20261219", "1702", "15m", "21.000", "CW", "599", "13M", "36M"),
      contact("JA6FFF", "20261219", "1703", "15m", "21.000", "SSB", "59", "13M", "40P"),
      contact("JA8HHH", "20261219", "1705", "40m", "7.000", "SSB", "59", "13M", "01M"),
      contact("JA9III", "20261219", "1706", "", "", "SSB", "59", "13M", "27M"),
      contact("JR1XYZ/2", "20261220", "0030", "70cm", "430.000", "FM", "59", "13M", "10B"),
      contact("JA0NEW", "20261231", "2030", "80m", "3.500", "CW", "599", "13M", "09M"),
  };
  want[0]["COMMENT"] = "op=JH1OPA first";
  want[3]["COMMENT"] = "op=JH1OPB";
  want[10].erase("BAND");
  want[10].erase("FREQ");
  want[11]["RST_RCVD"] = "57";
  // Kanji have no ASCII form: NAME and QTH are left out (the ADX file holds them).
  want[11]["CNTY"] = "100105";
  want[11]["GRIDSQUARE"] = "PM95UQ";
  want[11]["QSL_SENT"] = "Q";
  want[11]["QSL_SENT_VIA"] = "B";
  want[11]["COMMENT"] = "QSL \"via\" bureau";
  want[12]["QSL_SENT"] = "N";
  want[12]["NAME"] = "Yamada Jun'ichiro";
  want[12]["QTH"] = "Sapporoshi";
  // The literals of this file are Shift-JIS; the ADIF file is UTF-8.
  for (rec& r : want)
    for (auto& [name, value] : r) value = testing::show(value);
  // The file is ASCII: the reader of the npm registry, which counts characters, reads the same.
  for (unsigned char c : s) ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  adifdata npm = adif_by_npm(out + "L.ADI");
  ASSERT_EQ(npm.error, "");
  EXPECT_EQ(npm.header["ADIF_VER"], "3.1.4");
  EXPECT_EQ(npm.header["PROGRAMID"], "KOB");
  for (const adifdata* r : {&d, &npm}) {
    SCOPED_TRACE(r == &d ? "own reader" : "adif-parser-ts");
    ASSERT_EQ(r->records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i]["CALL"]);
      EXPECT_EQ(r->records[i], want[i]);
    }
  }
}

TEST_F(exports, xmllint_reads_the_adx_file_with_the_names_in_their_own_script) {
  ASSERT_EQ(f19({"0"}), "");
  std::string adx = out + "L.ADX";
  EXPECT_EQ(command("xmllint --noout '" + adx + "' 2>&1"), "");
  auto xpath = [&adx](const std::string& path) { return command("xmllint --xpath '" + path + "' '" + adx + "'"); };
  EXPECT_EQ(xpath("count(/ADX/RECORDS/RECORD)"), "13");
  EXPECT_EQ(xpath("string(/ADX/RECORDS/RECORD[12]/NAME_INTL)"), testing::show("山田　太郎"));
  EXPECT_EQ(xpath("string(/ADX/RECORDS/RECORD[12]/QTH_INTL)"), testing::show("東京都港区\"芝\""));
  EXPECT_EQ(xpath("count(/ADX/RECORDS/RECORD[12]/NAME)"), "0");
  EXPECT_EQ(xpath("string(/ADX/RECORDS/RECORD[13]/NAME)"), "Yamada Jun'ichiro");
  EXPECT_EQ(xpath("string(/ADX/RECORDS/RECORD[13]/NAME_INTL)"), testing::show("ﾔﾏﾀﾞ ｼﾞｭﾝｲﾁﾛ"));
  EXPECT_EQ(xpath("string(/ADX/RECORDS/RECORD[12]/QSL_SENT_VIA)"), "B");
  EXPECT_EQ(xpath("string(/ADX/HEADER/ADIF_VER)"), "3.1.4");
}

TEST(stamp_shift, jst_becomes_utc_across_days_months_years_and_leap_days) {
  struct row {
    stamp jst, utc;
  } rows[] = {
      {{2026, 12, 20, 9, 0}, {2026, 12, 20, 0, 0}},
      {{2026, 12, 20, 8, 59}, {2026, 12, 19, 23, 59}},
      {{2027, 1, 1, 0, 0}, {2026, 12, 31, 15, 0}},
      {{2028, 3, 1, 3, 30}, {2028, 2, 29, 18, 30}},
      {{2027, 3, 1, 3, 30}, {2027, 2, 28, 18, 30}},
      {{2100, 3, 1, 0, 0}, {2100, 2, 28, 15, 0}},
      {{2026, 8, 1, 23, 59}, {2026, 8, 1, 14, 59}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.jst.year) + "-" + std::to_string(r.jst.month) + "-" + std::to_string(r.jst.day));
    stamp u = jst_to_utc(r.jst);
    EXPECT_EQ(std::tie(u.year, u.month, u.day, u.hour, u.minute),
              std::tie(r.utc.year, r.utc.month, r.utc.day, r.utc.hour, r.utc.minute));
    stamp back = utc_to_jst(u);
    EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute),
              std::tie(r.jst.year, r.jst.month, r.jst.day, r.jst.hour, r.jst.minute));
  }
}

TEST(export_qso, a_utc_record_keeps_its_time_and_an_impossible_date_has_none) {
  std::string line(200, ' ');
  line.replace(0, 6, "JA1AAA");
  line.replace(22, 1, "7");
  line.replace(47, 10, "2612200001");
  line[57] = 'U';
  exportqso q = export_qso(line, 1, {});
  EXPECT_TRUE(q.timeok);
  EXPECT_EQ(std::tie(q.when.day, q.when.hour, q.when.minute), std::make_tuple(20, 0, 1));
  line.replace(47, 10, "2602301200");  // 30 February
  EXPECT_FALSE(export_qso(line, 1, {}).timeok);
  line.replace(47, 10, "26 2 01200");
  EXPECT_FALSE(export_qso(line, 1, {}).timeok);
}

TEST(khz_parse, the_side_files_numbers) {
  struct row {
    const char* text;
    int64_t hz;  // 0: refused
  } rows[] = {
      {"7012.345", 7012345}, {"14025.5", 14025500}, {"50000", 50000000}, {"1295000.000", 1295000000},
      {"abc", 0},            {"", 0},               {"7.0.1", 0},       {"-7000", 0},
      {"0.000", 0},          {"9999999999", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    std::optional<int64_t> hz = khz_parse(r.text);
    EXPECT_EQ(hz.value_or(0), r.hz);
  }
}

TEST_F(exports, the_csv_takes_remarks_2_as_the_operator_chose) {
  struct row {
    std::vector<std::string> keys;
    const char* rm2;  // remarks 2 of JR1XYZ's line
  } rows[] = {
      {{"8", "1"}, "\"C 13M                       10B\""},
      {{"8", "2"}, "\"\""},
      {{"8", "3", "\"QSO\" party\r"}, "\"\"\"QSO\"\" party\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.rm2);
    std::filesystem::remove(out + "L.CSV");
    EXPECT_EQ(f19(r.keys), "");
    std::string s = file("L.CSV");
    size_t at = s.find("\"JR1XYZ/2\"");
    ASSERT_NE(at, std::string::npos);
    std::string line = s.substr(at, s.find("\r\n", at) - at);
    EXPECT_NE(line.find(std::string(",") + r.rm2 + ",\"0\""), std::string::npos) << testing::show(line);
  }
}

TEST_F(exports, escape_at_the_remarks_question_makes_no_csv) {
  EXPECT_EQ(f19({"8", "\x1b"}), "");
  EXPECT_FALSE(exists("L.CSV"));
}

TEST_F(exports, an_export_that_cannot_be_created_stops_with_its_message_and_keeps_the_last_file) {
  ASSERT_EQ(f19({"6"}), "");
  std::string before = file("L.ADI");
  std::filesystem::create_directory(out + "L.$J$");  // the work file's name is taken
  EXPECT_EQ(f19({"6"}), std::string(msg_export_open) + ": " + out + "L.ADI");
  EXPECT_EQ(file("L.ADI"), before);
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

struct cabrillo : ::testing::Test, testing::outworld {
  std::string tagvalue(const std::string& s, std::string_view tag) {
    size_t at = s.find(std::string(tag) + ": ");
    if (at == std::string::npos) return "(none)";
    at += tag.size() + 2;
    return s.substr(at, s.find("\r\n", at) - at);
  }
};

TEST_F(cabrillo, the_header_takes_the_items_set_and_the_score_of_the_electronic_log) {
  add_small_log();
  k.cfg.email[e_ml] = "ＪＡ１ＡＡＡ JH1OPA";
  k.cfg.email[e_sm] = "山田　太郎";
  k.cfg.email[e_em] = "ja1zzz@example.net";
  ASSERT_EQ(f19({"4"}), "");
  std::string email = file("JARL_LOG.TXT");
  size_t at = email.find("<TOTALSCORE>") + 12;
  std::string total = email.substr(at, email.find('<', at) - at);
  ASSERT_EQ(f19({"7"}), "");
  std::string s = file("L.CBR");
  EXPECT_EQ(tagvalue(s, "CLAIMED-SCORE"), total);
  EXPECT_EQ(tagvalue(s, "CATEGORY-OPERATOR"), "MULTI-OP");
  EXPECT_EQ(tagvalue(s, "OPERATORS"), "JA1AAA JH1OPA");
  EXPECT_EQ(tagvalue(s, "NAME"), testing::show("山田　太郎"));
  EXPECT_EQ(tagvalue(s, "EMAIL"), "ja1zzz@example.net");
  EXPECT_EQ(tagvalue(s, "ADDRESS"), "(none)");  // still the placeholder
  EXPECT_EQ(tagvalue(s, "CONTEST"), "JA-ALLJA");
  EXPECT_EQ(tagvalue(s, "CATEGORY-POWER"), "LOW");  // the M of the sent number
  EXPECT_EQ(tagvalue(s, "CATEGORY-TRANSMITTER"), "ONE");
  EXPECT_EQ(tagvalue(s, "SOAPBOX"), "(none)");
  // Every contest contact is a QSO: line, dupes too; the "S" record an X-QSO: line; "D" none.
  size_t qsos = 0;
  for (size_t i = s.find("\nQSO: "); i != std::string::npos; i = s.find("\nQSO: ", i + 1)) ++qsos;
  EXPECT_EQ(qsos, 10u);
  EXPECT_NE(s.find("\nX-QSO: 21000 PH 2026-12-19 1703 JA1ZZZ        59  13M    JA6FFF "), std::string::npos);
  EXPECT_EQ(s.find("JA7GGG"), std::string::npos);
}

TEST_F(cabrillo, the_categories_follow_the_settings) {
  add_small_log();
  struct row {
    const char* what;
    const char* cal;
    const char* cst;
    const char* epm;
    const char* tag;
    const char* want;
  } rows[] = {
      {"watts above 100", "ＪＡ１ＺＺＺ", "ＡＬＬ　ＪＡ", "500W", "CATEGORY-POWER", "HIGH"},
      {"five watts", "ＪＡ１ＺＺＺ", "ＡＬＬ　ＪＡ", "５Ｗ", "CATEGORY-POWER", "QRP"},
      {"a portable call", "ＪＡ１ＺＺＺ／１", "ＡＬＬ　ＪＡ", "10W", "CATEGORY-STATION", "PORTABLE"},
      {"a fixed station", "ＪＡ１ＺＺＺ", "ＡＬＬ　ＪＡ", "10W", "CATEGORY-STATION", "FIXED"},
      {"a contest without a Cabrillo name", "ＪＡ１ＺＺＺ", "ＡＬＬ　ＪＡ１", "10W", "CONTEST", "ALL-JA1"},
      {"its name for the reader", "ＪＡ１ＺＺＺ", "ＡＬＬ　ＪＡ１", "10W", "SOAPBOX", "ALL JA1 contest"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    k.cfg.cal = r.cal;
    k.cfg.cst = r.cst;
    k.cfg.email[e_pm] = r.epm;
    ASSERT_EQ(f19({"7"}), "");
    EXPECT_EQ(tagvalue(file("L.CBR"), r.tag), r.want);
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

struct jarlr2 : ::testing::Test, testing::outworld {
  // The log-sheet lines of the file, without its head line.
  std::vector<std::string> sheet(const std::string& s) {
    std::vector<std::string> out;
    size_t at = s.find("MULT PTS\r\n");
    if (at == std::string::npos) return out;
    for (at += 10; at < s.size() && s.compare(at, 11, "</LOGSHEET>") != 0;) {
      size_t end = s.find("\r\n", at);
      out.push_back(s.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
};

TEST_F(jarlr2, the_items_of_kobemail_cfg_fill_their_tags_and_optional_ones_unset_stay_out) {
  add_small_log();
  std::ofstream(out + "KOBEMAIL.CFG", std::ios::binary)
      << "Ecc=XMA\r\nEpl=東京都港区\r\nEfd=1.5\r\nEco=楽しかった\r\nEop=JH1OPA\r\nEld=2026-04-01\r\nEag=15\r\n";
  logrec defaults;
  ASSERT_EQ(cfg_read(k.cfg, k.m, out + "KOBEMAIL.CFG", defaults), 0);
  ASSERT_EQ(f19({"9"}), "");
  std::string s = file("L.R2");
  for (const char* tag : {"<CATEGORYCODE>XMA</CATEGORYCODE>\r\n", "<OPPLACE>東京都港区</OPPLACE>\r\n",
                          "<FDCOEFF>1.5</FDCOEFF>\r\n", "<COMMENTS>楽しかった</COMMENTS>\r\n",
                          "<OPCALLSIGN>JH1OPA</OPCALLSIGN>\r\n", "<LICENSEDATE>2026-04-01</LICENSEDATE>\r\n",
                          "<AGE>15</AGE>\r\n", "<DATE>2026年12月20日</DATE>\r\n",
                          // Required and unset: the placeholder, for the check to name.
                          "<ADDRESS>連絡先住所</ADDRESS>\r\n"}) {
    SCOPED_TRACE(testing::show(tag));
    EXPECT_NE(s.find(tag), std::string::npos);
  }
  for (const char* tag : {"<TEL>", "<MULTIOPLIST>", "<REGCLUBNUMBER>", "<POWERSUPPLY>"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(s.find(tag), std::string::npos);
  }
}

TEST_F(jarlr2, full_width_fields_become_ascii_and_a_field_without_an_ascii_form_refuses_the_file) {
  add_small_log();
  ASSERT_EQ(f19({"9"}), "");
  std::string before = file("L.R2");
  // Typed with the input method on: the portable designator and the sent number in full width.
  add_contact({"JA2XYZ", "１", "12200300", "7", "CW", "599１３　Ｍ", "13M", "", "C"});
  ASSERT_EQ(f19({"9"}), "");
  std::vector<std::string> lines = sheet(file("L.R2"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "2026-12-20 03:00 7 CW JA2XYZ/1 599 13M 599 13M - 1");

  before = file("L.R2");
  add_record(record_of({"JA3XYZ", "", "12200301", "7", "CW", "59913M", "13漢", "", "C"}));
  ASSERT_EQ(f19({"9", " "}), "");  // told on the screen until a key; the logger goes on
  EXPECT_EQ(file("L.R2"), before);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[1].find(testing::show("記録 14 の受信ナンバー \"13漢\"")), std::string::npos) << prompts[1];
}

// The reader of the JARL's format written apart from this code (tools/jarlreader): its summary
// line and its findings.
std::string jarl_reader(const std::string& path) {
  return command("node " + std::string(KOB_SOURCE_DIR) + "/tools/jarlreader/read.js '" + path + "' 2>&1");
}

TEST_F(jarlr2, a_reader_of_the_jarls_format_takes_every_line_and_the_score) {
  add_small_log();
  fill_kobemail();
  ASSERT_EQ(f19({"9"}), "");
  // The contact on the frequency "6" has no band the format knows; the reader says so too.
  EXPECT_EQ(jarl_reader(out + "L.R2"), "version=R2.1 lines=10 points=7 mults=5 total=35 claimed=35\nbad 31 band 6");
  add_contact({"JA9JJJ", "", "12200300", "50", "SSB", "5913M", "27M", "", "C"});
  add_contact({"JA9JJJ", "", "12200301", "1200", "FM", "5913M", "27M", "", "C"});
  ASSERT_EQ(f19({"9"}), "");
  // Two more score lines above the sheet: the bad line moves down by two.
  EXPECT_EQ(jarl_reader(out + "L.R2"), "version=R2.1 lines=12 points=9 mults=7 total=63 claimed=63\nbad 33 band 6");
}

TEST_F(jarlr2, the_merged_log_of_a_multi_operator_entry_numbers_each_stations_transmitter) {
  station = "B";
  add_contact({"JA1AAA", "", "12200010", "7", "CW", "59913M", "13M", "", "C"});
  add_peer("A", 1, {"JA2BBB", "", "12200005", "14", "CW", "59913M", "20M", "", "C"});
  add_peer("C", 1, {"JA3CCC", "", "12200020", "21", "CW", "59913M", "25M", "", "C"});
  ASSERT_EQ(f19({"9", "2"}), "");
  EXPECT_EQ(sheet(file("L.R2")), (std::vector<std::string>{
                                     "2026-12-20 00:05 14 CW JA2BBB 599 13M 599 20M 20 1 0",
                                     "2026-12-20 00:10 7 CW JA1AAA 599 13M 599 13M 13 1 1",
                                     "2026-12-20 00:20 21 CW JA3CCC 599 13M 599 25M 25 1 2",
                                 }));
  ASSERT_EQ(f19({"9", "1"}), "");
  EXPECT_EQ(sheet(file("L.R2")),
            (std::vector<std::string>{"2026-12-20 00:10 7 CW JA1AAA 599 13M 599 13M 13 1"}));
}

}  // namespace
}  // namespace kob
