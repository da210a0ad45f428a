// The KOB_PTT setting.
#include <gtest/gtest.h>

#include "platform/ptt.h"

namespace kob {
namespace {

TEST(PttSetting, Parse) {
  using kind = pttsetting::kind;
  struct row {
    const char* setting;
    bool readable;
    kind how;
    const char* path;
    // Compared only when how is kind::line; the other rows carry parport as a filler.
    keylineport::kind line;
    int lead, tail;
  };
  // Lead and tail fall back to 50 and 150 on their own: "/dev/ttyUSB1:dtr,0" sets the lead to 0
  // and keeps 150. 2000 is still accepted and 2001 is not, and an empty field, a minus sign or a
  // trailing letter makes the whole setting unreadable. So does a line name with no device path
  // before it.
  const row rows[] = {
      {"", true, kind::none, "", keylineport::kind::parport, 50, 150},
      {"none", true, kind::none, "", keylineport::kind::parport, 50, 150},
      {"rig", true, kind::rig, "", keylineport::kind::parport, 50, 150},
      {"rig,80,200", true, kind::rig, "", keylineport::kind::parport, 80, 200},
      {"keyer,30,250", true, kind::keyer, "", keylineport::kind::parport, 30, 250},
      {"/dev/ttyUSB1:RTS", true, kind::line, "/dev/ttyUSB1", keylineport::kind::rts, 50, 150},
      {"/dev/ttyUSB1:dtr,0", true, kind::line, "/dev/ttyUSB1", keylineport::kind::dtr, 0, 150},
      {"/dev/parport0,100,2000", true, kind::line, "/dev/parport0", keylineport::kind::parport, 100, 2000},
      {"rig,2001", false, kind::none, "", keylineport::kind::parport, 0, 0},
      {"rig,50,", false, kind::none, "", keylineport::kind::parport, 0, 0},
      {"rig,-5", false, kind::none, "", keylineport::kind::parport, 0, 0},
      {"rig,5x", false, kind::none, "", keylineport::kind::parport, 0, 0},
      {":RTS", false, kind::line, "", keylineport::kind::rts, 50, 150},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.setting);
    pttsetting s = ptt_parse(r.setting);
    ASSERT_EQ(s.readable, r.readable);
    // For an unreadable setting nothing else is compared, so the remaining columns of those rows
    // have no effect.
    if (!s.readable) continue;
    EXPECT_EQ(s.how, r.how);
    EXPECT_EQ(s.lead_ms, r.lead);
    EXPECT_EQ(s.tail_ms, r.tail);
    if (s.how != kind::line) continue;
    EXPECT_EQ(s.port.path, r.path);
    EXPECT_EQ(s.port.how, r.line);
  }
}

}  // namespace
}  // namespace kob
