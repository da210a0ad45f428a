// F16: the pack's window and messages, the log area and the contact number afterwards.
#include "entry/pack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "entry/logarea.h"
#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

std::string sixlog() {
  const char* csd[] = {"C", "D", "C", "S", "D", "C"};
  std::string log;
  for (int i = 0; i < 6; ++i) log += logline("JA" + std::to_string(i + 1) + "ABC", "7", "CW", "13M", csd[i]);
  return log;
}

TEST(entry_pack, the_window_tells_each_step_and_the_screen_shows_the_packed_log) {
  entryworld w;
  w.configure("", sixlog());
  std::filesystem::copy_file(w.dir.path + "KOB_LOG.TXT", w.dir.path + "KOB_LOG.old");
  tyokuzendsp(w.k);
  std::string seen;
  w.tm.disp.on_refresh = [&] { seen += w.tm.rows(0, 24); };
  uint64_t start = w.tm.clk.monotonic_ms();
  pack(w.k);
  EXPECT_GE(w.tm.clk.monotonic_ms() - start, 1000u);  // the messages stay readable
  for (const char8_t* m : {u8"データ･パック", u8"パック中です。", u8"KOB_LOG.old", u8"KOB_LOG.$H$", u8"削除", u8"リネー"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(m));
    EXPECT_NE(seen.find(utf(m)), std::string::npos);
  }
  EXPECT_EQ(w.k.log.logcount, 4);
  EXPECT_EQ(win_count(w.k.t), 0);
  const cfgdata& c = w.k.cfg;
  EXPECT_EQ(w.tm.row(c.nop - 1).substr(5, 5), "5    ");
  EXPECT_EQ(w.tm.row(c.logtop - 1).substr(0, 12), "    1 JA1ABC");
  EXPECT_EQ(w.tm.row(c.logtop + 2).substr(0, 12), "    4 JA6ABC");
  EXPECT_EQ(w.dir.read("KOB_LOG.old"), sixlog());
}

TEST(entry_pack, an_empty_log_is_left_alone_and_a_log_that_went_away_stops_the_program) {
  entryworld w;
  w.configure();
  pack(w.k);
  EXPECT_FALSE(std::filesystem::exists(w.dir.path + "KOB_LOG.old"));

  entryworld gone;
  gone.configure("", sixlog());
  std::filesystem::remove(gone.dir.path + "KOB_LOG.TXT");
  try {
    pack(gone.k);
    FAIL() << "went on";
  } catch (const exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(show(gone.k.way.message), utf(u8"ログがオープン出来ません (pack)"));
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

using namespace testing;

// F16 typed on a terminal packs the log through the entry loop.
TEST(entry_pack_terminal, f16_in_each_terminals_form_packs_the_log) {
  struct row {
    const char* name;
    std::string f16;
  } rows[] = {{"xterm F16", "\e[29~"}, {"SHIFT+F6", "\e[17;2~"}, {"kitty with an event field", "\e[17;2:1~"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("", sixlog());
    tyokuzendsp(w.k);
    // The pack's own wait ends on a key, so the STOP that ends the loop comes once it is over.
    w.steps = {typed(rw.f16)};
    uint64_t later = w.tm.clk.monotonic_ms() + 10000;
    w.tm.keys.push_at(later, keys::stop);
    w.tm.keys.push_at(later + 1, "2");
    bool window = false;
    w.tm.disp.on_refresh = [&] {
      window = window || w.tm.rows(0, 24).find(utf(u8"パック中です。")) != std::string::npos;
      w.feed();
    };
    kobinput(w.k);
    EXPECT_TRUE(window);
    std::string packed;
    for (int i : {0, 2, 3, 5}) packed += sixlog().substr(static_cast<size_t>(i) * 202, 202);
    EXPECT_EQ(w.logfile(), packed);
    EXPECT_EQ(w.dir.read("KOB_LOG.old"), sixlog());
    EXPECT_EQ(w.k.log.logcount, 4);
    EXPECT_EQ(w.tm.row(w.k.cfg.logtop + 2).substr(0, 12), "    4 JA6ABC");
    EXPECT_EQ(win_count(w.k.t), 0);
  }
}

}  // namespace
}  // namespace kob
