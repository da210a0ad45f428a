// The resume file: its byte layout, the round trip, refused files, and a save killed at each step.
#include "entry/resume.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "logger/startup.h"
#include "support/contact.h"
#include "support/deadline.h"
#include "support/exits.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob {
namespace {

using namespace testing;
namespace rf = resumefile;

// The run's parts as one record, so that two runs can be compared.
struct runstate {
  std::array<logrec, entry_slots> pages{};
  entrystate entry;
  framestate frame;
  cfgdata cfg;
  resumeparts parts() { return {pages, entry, frame, cfg}; }
};

pagememo memo(std::string_view text) {
  pagememo m = blank_memo();
  std::copy(text.begin(), text.end(), m.begin());
  return m;
}

// A run whose every item holds something of its own.
void fill(runstate& s) {
  for (int p = 0; p < entry_slots; ++p) {
    s.pages[p] = contact("JA" + std::to_string(p) + "AAA", "7", p % 2 ? "SSB" : "CW", "13M", "C");
    s.entry.slot[p].field = static_cast<int16_t>(p + 1);
    s.entry.slot[p].fresh = static_cast<int16_t>(p % 2);
    s.entry.slot[p].memo = memo("memo of page " + std::to_string(p));
  }
  s.pages[2].set(f_name, "\x8e\x52\x93\x63");  // a double-byte name
  s.entry.page = 7;
  s.entry.common = memo("common memo");
  s.frame.alarm_hour = 0x12;
  s.frame.alarm_minute = 0x34;
  for (int i = 0; i < 16; ++i) s.cfg.pal[i] = static_cast<int16_t>(0x100 * (i % 16) + i);
  s.frame.cwinput = 1;
  for (int i = 0; i < 9; ++i) s.cfg.rmem[i] = "CQ TEST " + std::to_string(i + 1) + " DE JA1ZZZ";
  s.cfg.rsa = 600;
  for (int i = 0; i < history_depth; ++i) {
    historycall c = blank_historycall();
    std::string call = "JH" + std::to_string(i) + "X";
    std::copy(call.begin(), call.end(), c.begin());
    s.entry.history[i] = c;
  }
  for (int i = 0; i < undo_depth; ++i) {
    s.entry.undo[i].rec = contact("JR" + std::to_string(i) + "UND", "14", "CW", "25H", "C");
    s.entry.undo[i].st.memo = memo("undo " + std::to_string(i));
  }
}

std::string at(const std::string& b, int offset, int n) { return b.substr(offset, n); }
int word(const std::string& b, int offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[offset]) | static_cast<uint8_t>(b[offset + 1]) << 8);
}

TEST(resume_file, every_item_stands_at_its_offset) {
  runstate s;
  fill(s);
  std::string b = resume_bytes(s.parts());
  ASSERT_EQ(b.size(), 27268u);
  std::string id = "kob " __DATE__;
  EXPECT_EQ(at(b, 0, id.size()), id);
  EXPECT_EQ(b.find(" RESUME FILE"), std::string("kob " __DATE__ " " __TIME__).size());
  EXPECT_EQ(at(b, rf::trailer, rf::ident_size), at(b, 0, rf::ident_size));
  EXPECT_EQ(b[rf::ident_size - 1], '\0');

  // Slot 3 (page Ｄ): field 0 padded to its width and ended by a zero byte.
  int slot3 = rf::slots + 3 * rf::slot_size;
  EXPECT_EQ(rf::slot_size, 1244);
  EXPECT_EQ(at(b, slot3, 8), std::string("JA3AAA") + std::string(2, '\0'));
  EXPECT_EQ(at(b, slot3 + 55, 1), std::string(1, '\0'));
  EXPECT_EQ(at(b, slot3 + 11 * 56, 2), std::string("7") + '\0');  // the frequency
  EXPECT_EQ(word(b, slot3 + 1176), 4);                               // current field
  EXPECT_EQ(word(b, slot3 + 1178), 1);                               // fresh
  EXPECT_EQ(at(b, slot3 + 1180, 16), "memo of page 3  ");
  EXPECT_EQ(at(b, slot3 + 1240, 4), std::string(4, '\0'));
  EXPECT_EQ(at(b, rf::slots + 2 * rf::slot_size + 15 * 56, 5), std::string("\x8e\x52\x93\x63") + '\0');

  EXPECT_EQ(rf::page, 16228);
  EXPECT_EQ(word(b, 16228), 7);
  EXPECT_EQ(at(b, 16230, 12), "common memo ");
  EXPECT_EQ(at(b, 16230 + 60, 4), std::string(4, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(b[16294]), 0x12);
  EXPECT_EQ(static_cast<uint8_t>(b[16295]), 0x34);
  EXPECT_EQ(word(b, 16296 + 2 * 5), 0x505);
  EXPECT_EQ(word(b, 16328), 1);
  EXPECT_EQ(at(b, 16330, 25), std::string("CQ TEST 1 DE JA1ZZZ") + std::string(6, '\0'));
  EXPECT_EQ(at(b, 16330 + 8 * 80, 10), "CQ TEST 9 ");
  EXPECT_EQ(at(b, 16330 + 9 * 80, 80), std::string(80, '\0'));  // the slot no setting fills
  EXPECT_EQ(word(b, 17130), 600);
  EXPECT_EQ(at(b, 17132, 8), std::string("JH0X  ") + std::string(2, '\0'));
  EXPECT_EQ(at(b, 17132 + 15 * 8, 8), std::string("JH15X ") + std::string(2, '\0'));
  EXPECT_EQ(at(b, 17260, 7), std::string("JR0UND") + '\0');
  EXPECT_EQ(at(b, 17260 + 7 * 1244 + 1180, 7), "undo 7 ");
}

TEST(resume_file, a_round_trip_restores_every_item_and_deletes_the_file) {
  tempdir d;
  mapenv env;
  runstate saved;
  fill(saved);
  std::string name = d.path + "KOB.RES";
  ASSERT_EQ(resume_write(env, name, saved.parts()), resumewrite::saved);
  EXPECT_FALSE(std::filesystem::exists(d.path + "KOB.RE$"));

  runstate back;
  testmachine tm;
  ASSERT_EQ(resume_read(tm.m.con, env, name, false, back.parts()), resumeread::restored);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(resume_bytes(back.parts()), resume_bytes(saved.parts()));
  EXPECT_EQ(back.pages[2].get(f_name), "\x8e\x52\x93\x63");
  EXPECT_EQ(back.pages[12].get(f_call), "JA12AAA");
  EXPECT_EQ(std::string(back.entry.undo[5].rec.get(f_call)), "JR5UND");
  EXPECT_EQ(std::string(back.entry.history[15].data()), "JH15X ");
  EXPECT_EQ(back.cfg.rmem[8], "CQ TEST 9 DE JA1ZZZ");
  EXPECT_EQ(back.cfg.rsa, 600);
  EXPECT_EQ(back.frame.cwinput, 1);
  EXPECT_EQ(back.frame.alarm_hour, 0x12);
  EXPECT_EQ(back.entry.page, 7);
  EXPECT_EQ(std::string(back.entry.common.data()).substr(0, 11), "common memo");
}

// What a start makes of a file in each state: the result, whether the file is left and whether
// the loading line is printed.
TEST(resume_file, each_state_of_the_file_at_start) {
  runstate good;
  fill(good);
  std::string whole = resume_bytes(good.parts());
  std::string other = whole;
  other[5] ^= 1;  // the identification of another build, same size
  other[rf::trailer + 5] ^= 1;
  std::string badtrailer = whole;
  badtrailer[rf::trailer + 3] ^= 1;
  struct row {
    const char* name;
    bool exists;
    std::string bytes;
    bool ctrl;
    resumeread result;
    bool left;      // the file is still there
    bool printed;   // the loading line was shown
    const char8_t* message;  // a word the start prints
  } rows[] = {
      {"missing", false, "", false, resumeread::fresh, false, true, u8"読込失敗"},
      {"missing, CTRL held", false, "", true, resumeread::fresh, false, false, nullptr},
      {"whole, CTRL held", true, whole, true, resumeread::fresh, false, false, nullptr},
      {"another build's", true, other, false, resumeread::badheader, true, true, nullptr},
      {"closing block differs", true, badtrailer, false, resumeread::badheader, true, true, nullptr},
      {"cut after the first undo slot", true, whole.substr(0, rf::undo + rf::slot_size), false,
       resumeread::baddata, true, true, nullptr},
      {"cut inside the header", true, whole.substr(0, 30), false, resumeread::badheader, true, true, nullptr},
      {"empty", true, "", false, resumeread::badheader, true, true, nullptr},
      {"whole", true, whole, false, resumeread::restored, false, true, nullptr},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    tempdir d;
    mapenv env;
    std::string name = d.path + "KOB.RES";
    if (rw.exists) d.write("KOB.RES", rw.bytes);
    runstate s;
    std::string before = resume_bytes(s.parts());
    testmachine tm;
    EXPECT_EQ(resume_read(tm.m.con, env, name, rw.ctrl, s.parts()), rw.result);
    EXPECT_EQ(std::filesystem::exists(name), rw.left);
    std::string screen = tm.rows(0, 24);
    EXPECT_EQ(screen.find("Resume_File=") != std::string::npos, rw.printed);
    if (rw.message) {
      EXPECT_NE(screen.find(utf(rw.message)), std::string::npos);
    }
    // A refused file changes nothing of the run.
    if (rw.result != resumeread::restored) {
      EXPECT_EQ(resume_bytes(s.parts()), before);
    }
  }
}

TEST(resume_file, a_refused_file_ends_the_start_with_status_0_and_its_message) {
  struct row {
    const char* name;
    int cut;         // bytes kept of a whole file
    bool otherbuild;
    const char* message;
  } rows[] = {
      {"another build", rf::size, true, msg_resume_header},
      {"cut short", rf::undo + rf::slot_size, false, msg_resume_data},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    testkob t;
    tempdir d;
    t.tm.env.vars["KOB_DIR"] = d.path;
    t.k.progpath = "/usr/bin/kob";
    runstate s;
    std::string b = resume_bytes(s.parts());
    if (rw.otherbuild) b[10] ^= 1;
    d.write("KOB.RES", b.substr(0, rw.cut));
    try {
      resume_start(t.k, false);
      FAIL() << "went on";
    } catch (const exited& e) {
      EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(t.k.way.message, rw.message);
    EXPECT_TRUE(std::filesystem::exists(d.path + "KOB.RES"));
  }
}

TEST(resume_file, the_name_is_the_programs_own_in_its_directory) {
  mapenv env;
  EXPECT_EQ(resume_name(env, "/opt/kob/kob"), "/opt/kob/KOB.RES");
  env.vars["KOB_DIR"] = "/station";
  EXPECT_EQ(resume_name(env, "/opt/kob/kob"), "/station/KOB.RES");
}

TEST(resume_file, a_save_that_cannot_be_made_says_so) {
  mapenv env;
  runstate s;
  EXPECT_EQ(resume_write(env, "/nonexistent-dir/KOB.RES", s.parts()), resumewrite::cannotcreate);
  // A link planted under the work name is not followed: nothing is written through it.
  if (std::filesystem::exists("/dev/full")) {
    tempdir d;
    std::filesystem::create_symlink("/dev/full", d.path + "KOB.RE$");
    EXPECT_EQ(resume_write(env, d.path + "KOB.RES", s.parts()), resumewrite::cannotcreate);
    EXPECT_FALSE(std::filesystem::exists(d.path + "KOB.RES"));
  }
  // A FIFO under the work name: nobody reads it, so an open that waited would hold the exit.
  tempdir d;
  ASSERT_EQ(::mkfifo((d.path + "KOB.RE$").c_str(), 0600), 0);
  auto status = in_child([&] {
    return resume_write(env, d.path + "KOB.RES", s.parts()) == resumewrite::cannotcreate ? 0 : 1;
  }, 5000);
  ASSERT_TRUE(status.has_value()) << "the save waited";
  EXPECT_EQ(*status, 0);
}

// A save killed at each of its steps leaves the old file or the new one whole, never a part,
// and the next start reads what is there.
TEST(resume_file, a_save_killed_at_any_step_leaves_a_whole_file_or_the_old_one) {
  runstate oldrun, newrun;
  fill(newrun);
  std::string oldbytes = resume_bytes(oldrun.parts());
  std::string newbytes = resume_bytes(newrun.parts());
  for (bool had_old : {false, true}) {
    for (resumestep step : {resumestep::created, resumestep::written, resumestep::synced, resumestep::renamed}) {
      SCOPED_TRACE(std::to_string(had_old) + " step " + std::to_string(static_cast<int>(step)));
      tempdir d;
      mapenv env;
      std::string name = d.path + "KOB.RES";
      if (had_old) d.write("KOB.RES", oldbytes);
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        resume_write(env, name, newrun.parts(), [step](resumestep s) {
          if (s == step) ::kill(::getpid(), SIGKILL);
        });
        ::_exit(3);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      bool exists = std::filesystem::exists(name);
      std::string there = exists ? d.read("KOB.RES") : "";
      if (step == resumestep::renamed) {
        EXPECT_EQ(there, newbytes);
      } else if (had_old) {
        EXPECT_EQ(there, oldbytes);
      } else {
        EXPECT_FALSE(exists);
      }
      // A later save over what the killed one left.
      runstate again;
      fill(again);
      EXPECT_EQ(resume_write(env, name, again.parts()), resumewrite::saved);
      EXPECT_EQ(d.read("KOB.RES"), newbytes);
    }
  }
}

}  // namespace
}  // namespace kob
