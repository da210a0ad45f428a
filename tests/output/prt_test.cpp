// Printer bytes of the two printer languages, the device chosen by PRTDEV, and the output
// channel's line count and page break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <algorithm>
#include <string>

#include "output/outtext.h"
#include "output/prt.h"
#include "output/ruled.h"
#include "platform/sjis.h"
#include "platform/testing/fakes.h"
#include "platform/testing/fileprinter.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob {
namespace {

std::string hex(std::string_view s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string nec(uint16_t code) { return codebytes(code); }

struct printer : ::testing::Test {
  testing::tempdir dir;
  testing::fileprinter ports;
  printerdev p;
  printer() {
    ports.queuefile = dir.path + "queue.bin";
    p.ports = &ports;
  }
  size_t seen = 0;
  // What reached the queue since the last look.
  std::string printed(printerdev& d) {
    prt_flush(d);
    std::ifstream in(ports.queuefile, std::ios::binary);
    std::string all(std::istreambuf_iterator<char>(in), {});
    std::string fresh = all.substr(std::min(seen, all.size()));
    seen = all.size();
    return fresh;
  }
  std::string printed() { return printed(p); }
};

TEST_F(printer, pcpr_prints_a_plain_line_in_one_pass_and_a_ruled_line_in_two) {
  prt_line_pcpr(p, "A b", 20);
  EXPECT_EQ(hex(printed()), "1B 54 32 30 00 41 00 20 00 62 0D 0A");

  // ┃1│ア─ : the row goes out with feed 9, then its two strokes with 11, the rest blank.
  std::string row = nec(nec::vthick) + "1" + nec(nec::vthin) + "ア" + nec(0x86A2);
  prt_line_pcpr(p, row, 20);
  std::string want = "1B 54 30 39 2C 27 00 31 2C 26 25 22 2C 24 0D 0A "
                     "1B 54 31 31 2C 27 00 20 2C 26 0D 0A";
  EXPECT_EQ(hex(printed()), want);
}

TEST_F(printer, pcpr_feeds_above_eighteen_split_into_several_overlay_passes) {
  prt_line_pcpr(p, nec(nec::vthick), 60);
  // 60: the line with 18; of the 42 left the overlay takes 18, then 12 of 24, then the last 12.
  std::string s = printed();
  std::string feeds;
  for (size_t i = s.find("\x1bT"); i != std::string::npos; i = s.find("\x1bT", i + 1))
    feeds += s.substr(i + 2, 2) + " ";
  EXPECT_EQ(feeds, "18 18 12 12 ");
}

TEST_F(printer, pcpr_control_characters_and_form_feeds) {
  prt_pass(p, std::string("\x01", 1) + "\f\n", 20);
  EXPECT_EQ(hex(printed()), "1B 54 32 30 1C 63 2C 2C 30 2C 33 2E 1B 22 00 41 1C 63 2C 2C 30 2E 1B 22 0C");
}

TEST_F(printer, escp_prints_single_bytes_as_half_width_kanji) {
  struct row {
    const char* name;
    std::string text;
    const char* bytes;
  } rows[] = {
      {"letter", "A", "1C 0F 23 41 1C 12 0D 0A"},
      {"blank", " ", "1C 0F 21 21 1C 12 0D 0A"},
      {"full-width letter", "Ａ", "23 41 0D 0A"},
      {"punctuation", "/", "1C 0F 21 3F 1C 12 0D 0A"},
      {"half-width kana", "ｱ", "1C 0F 25 22 1C 12 0D 0A"},
      {"ruled line as JIS", nec(nec::tl), "28 2E 0D 0A"},
      {"control dropped", "\x01", "0D 0A"},
      {"form feed ends", "\f", "0C"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    prt_line_escp(p, r.text);
    EXPECT_EQ(hex(printed()), r.bytes);
  }
}

TEST_F(printer, start_and_end_sequences_by_language_and_margin) {
  struct row {
    prtlang lang;
    int lfm;
    const char* begin;
    const char* end;
  } rows[] = {
      {prtlang::pcpr, -1, "1B 4B", "1B 48"},
      {prtlang::pcpr, 5, "1B 48 1B 4C 30 30 35 1B 4B", "1B 48 1B 4C 30 30 30"},
      {prtlang::escp, -1, "1B 40 1C 26 1C 55", "1C 56 1C 2E"},
      {prtlang::escp, 12, "1B 40 1B 6C 0C 1C 26 1C 55", "1B 6C 00 1C 56 1C 2E"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(r.lang)) + " LFM=" + std::to_string(r.lfm));
    prt_begin(p, r.lang, r.lfm);
    EXPECT_EQ(hex(printed()), r.begin);
    prt_end(p, r.lang, r.lfm);
    EXPECT_EQ(hex(printed()), r.end);
  }
}

TEST_F(printer, the_device_by_prtdev) {
  std::string file = dir.path + "lp0";
  std::ofstream(file) << "old";
  struct row {
    const char* name;
    std::optional<std::string> prtdev;
    bool queue;   // the bytes reach the queue
    bool device;  // the bytes reach the file
    const char* after;  // the device name afterwards
  } rows[] = {
      {"unset", std::nullopt, true, false, ""},
      {"PC98 and more", "PC98XYZ", true, false, "PC98XYZ"},
      {"DOSV", "DOSV", true, false, "DOSV"},
      {"an existing file", file, false, true, nullptr},
      {"a missing file", dir.path + "none", false, false, prtdev_failed},
      {"a directory", dir.path.substr(0, dir.path.size() - 1), false, false, prtdev_failed},
      {"too long a name", std::string(64, 'x'), false, false, prtdev_failed},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(ports.queuefile);
    std::ofstream(file, std::ios::trunc) << "old";
    testing::mapenv env;
    if (r.prtdev) env.vars["PRTDEV"] = *r.prtdev;
    printerdev d;
    d.ports = &ports;
    prtdev_init(d, env);
    prt_puts(d, "AB\n");
    prt_flush(d);
    d.sink.reset();
    EXPECT_EQ(std::filesystem::exists(ports.queuefile), r.queue);
    std::ifstream in(file, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, r.device ? "oldAB\r\n" : "old");  // a file is appended to, never written over
    if (r.after) { EXPECT_EQ(d.name, r.after); }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "none"));  // never created
  }
}

TEST_F(printer, no_queue_means_a_failed_open_and_every_byte_dropped) {
  ports.queuefile.clear();
  EXPECT_FALSE(prt_open(p));
  EXPECT_EQ(p.name, prtdev_failed);
  prt_puts(p, "AB");
  ports.queuefile = dir.path + "queue.bin";
  EXPECT_FALSE(prt_open(p));  // a failed open is final for the run
  EXPECT_FALSE(std::filesystem::exists(ports.queuefile));
}

TEST(ruledlines, every_nec_code_has_a_jis_form_and_other_codes_stay) {
  for (uint16_t c = nec_ruled_first; c <= nec_ruled_last; ++c) {
    SCOPED_TRACE(c);
    uint16_t j = nec_to_jis(c);
    EXPECT_GE(j, 0x849F);
    EXPECT_LE(j, 0x84BE);
  }
  std::string text = nec(nec::tl) + "ア" + nec(nec::crossthick) + "A" + nec(0x86ED);
  ruled_to_jis(text);
  EXPECT_EQ(hex(text), "84 AC 83 41 84 B4 41 84 B4");
}

TEST(ruledlines, shift_jis_to_jis) {
  EXPECT_EQ(sjis_to_jis(0x81, 0x40), 0x2121);
  EXPECT_EQ(sjis_to_jis(0x82, 0x60), 0x2341);
  EXPECT_EQ(sjis_to_jis(0x82, 0x9F), 0x2421);
  EXPECT_EQ(sjis_to_jis(0x88, 0x9F), 0x3021);
  EXPECT_EQ(sjis_to_jis(0xE0, 0x40), 0x5F21);
  EXPECT_EQ(sjis_to_jis(0xEA, 0xA4), 0x7426);
  EXPECT_EQ(sjis_to_jis(0x86, 0xA3), 0x2C25);
}

struct channel : printer {
  testing::testmachine tm;
  cfgdata cfg;
  outstate st;
  wayout way;
  outchannel ch{st, cfg, way};
  channel() {
    st.dest = outdest::printer;
    st.prt.ports = &ports;
    cfg.lin = 3;
  }
};

TEST_F(channel, empty_lines_are_not_printed_nor_counted_and_lin_feeds_the_page) {
  out_text(ch, "A\n\nB\n", "m");
  EXPECT_EQ(st.prt_lines, 2);
  out_text(ch, "C\n", "m");
  EXPECT_EQ(st.prt_lines, 0);
  std::string s = printed(st.prt);
  EXPECT_EQ(s.back(), '\f');
  EXPECT_EQ(std::count(s.begin(), s.end(), '\f'), 1);
  out_text(ch, "\f", "m");
  EXPECT_EQ(st.prt_lines, 0);
}

TEST_F(channel, a_file_keeps_empty_lines_and_takes_jis_ruled_lines_on_request) {
  outfile f;
  std::string name = dir.path + "OUT.TXT";
  ASSERT_TRUE(f.create(tm.env, name));
  ch.file = &f;
  st.dest = outdest::files;
  st.ruled = ruledkind::jis;
  out_text(ch, "A\n\n" + nec(nec::tl) + "\n", "m");
  st.ruled = ruledkind::nec;
  out_text(ch, nec(nec::tl) + "\n", "m");
  EXPECT_FALSE(std::filesystem::exists(name));  // the name comes at the end
  out_close(ch);
  std::ifstream in(name, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(hex(got), "41 0D 0A 0D 0A 84 AC 0D 0A 86 B1 0D 0A");
}

}  // namespace
}  // namespace kob
