// A run saved with choice 1 of the exit question and the next run started from its file.
#include <gtest/gtest.h>

#include <filesystem>

#include "entryfixture.h"
#include "entry/resume.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_resume, choice_1_saves_the_run_and_the_next_start_finds_it_with_the_current_page_fresh) {
  tempdir station;
  {
    entryworld w;
    w.configure();
    // Page Ａ gets a call and a second call on page Ｂ, which stays current.
    w.steps = {{"JA1ABC"}, {keys::rolldown}, {"JH2XYZ"}, {keys::stop}, {"1"}};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    EXPECT_EQ(kob_run(w.k), 0);
    EXPECT_EQ(w.k.way.message, msg_resume_saved);
    ASSERT_TRUE(std::filesystem::exists(w.dir.path + "KOB.RES"));
    std::filesystem::copy_file(w.dir.path + "KOB.RES", station.path + "KOB.RES");
  }
  entryworld w;
  std::filesystem::copy_file(station.path + "KOB.RES", w.dir.path + "KOB.RES");
  w.configure();
  resume_start(w.k, false);
  EXPECT_FALSE(std::filesystem::exists(w.dir.path + "KOB.RES"));
  EXPECT_EQ(w.k.entry.page, 1);
  EXPECT_EQ(w.text(0, f_call), "JA1ABC");
  EXPECT_EQ(w.text(1, f_call), "JH2XYZ");
  EXPECT_EQ(std::string(w.k.entry.history[0].data()), "JH2XYZ");
  EXPECT_EQ(std::string(w.k.entry.history[1].data()), "JA1ABC");
  bool seen = false;
  w.steps = {{"", 0, [&] {
                seen = true;
                // The page current at the end comes back fresh; the other keeps its call.
                EXPECT_EQ(w.text(1, f_call), "      ");
                EXPECT_EQ(w.text(0, f_call), "JA1ABC");
              }}};
  w.run();
  EXPECT_TRUE(seen);
  EXPECT_EQ(w.k.frame.resume, 0);
}

TEST(entry_resume, choice_2_writes_no_file) {
  entryworld w;
  w.configure();
  w.steps = {{keys::stop}, {"2"}};
  w.tm.disp.on_refresh = [&w] { w.feed(); };
  EXPECT_EQ(kob_run(w.k), 0);
  EXPECT_FALSE(std::filesystem::exists(w.dir.path + "KOB.RES"));
}

TEST(entry_resume, a_save_that_cannot_be_created_ends_with_status_1) {
  entryworld w;
  w.configure();
  std::filesystem::create_directory(w.dir.path + "KOB.RE$");  // the work name is taken
  w.steps = {{keys::stop}, {"1"}};
  w.tm.disp.on_refresh = [&w] { w.feed(); };
  try {
    kob_run(w.k);
    FAIL() << "went on";
  } catch (const exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(w.k.way.message, msg_resume_create);
}

}  // namespace
}  // namespace kob
