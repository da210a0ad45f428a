// The title row with every combination of links (a radio or none, the network or none, the DX
// cluster or none), each started from its environment as the logger starts it, on a closed port of
// 127.0.0.1: every item keeps its own place and none writes over another, through the renderer
// into a terminal emulator, with each item's widest words drawn after the links' own.
#include <gtest/gtest.h>

#include <cstdio>

#include "entry/clusterrun.h"
#include "entry/entryfixture.h"
#include "entry/netrun.h"
#include "entry/pages.h"
#include "entry/rigfollow.h"
#include "entry/rigrun.h"
#include "frame/entryform.h"
#include "frame/idle.h"
#include "frame/version.h"
#include "platform/termrender.h"
#include "support/freeport.h"
#include "support/vtscreen.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob::testing {
namespace {

constexpr const char* station = "FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=2\r\nCNO=-1\r\nMLN=11\r\n";

struct titleworld : entryworld {
  titleworld(bool radio, bool net, bool cluster, bool period) {
    int port = free_port();  // nobody listens there: every link stays down
    std::string addr = "127.0.0.1:" + std::to_string(port);
    if (radio) tm.env.vars["KOB_RIG"] = addr;
    if (net) {
      tm.env.vars["KOB_NET"] = addr;
      tm.env.vars["KOB_STATION"] = "A";
      tm.env.vars["KOB_CONTEST"] = "test";
    }
    if (cluster) {
      tm.env.vars["KOB_CLUSTER"] = addr;
      tm.env.vars["KOB_CLUSTER_CALL"] = "JA1ZZZ";
    }
    // The fake clock stands at 2026-12-20 12:00 JST, the contacts on the 19th: a period round both.
    configure(std::string(station) + (period ? "PRD=202612190900-202612212100\r\n" : ""),
              logline("JA1ABC", "7", "CW", "13M") + logline("JA2XYZ", "7", "CW", "25H"));
    // The logger starts its links before it draws the titles.
    EXPECT_TRUE(rig_start(k));
    EXPECT_TRUE(net_start(k));
    EXPECT_TRUE(cluster_start(k));
    fill_char(k.m, 0, k.cfg.ttp - 1, screen_cols - 1, k.cfg.ttp - 1, ' ');
    frame_titles(k);
    page_new(k, 0);
    page_show(k);
    for (int i = 0; i < 3; ++i) idle_service(k);
  }
};

// The terminal's cells from col, n columns, as UTF-8 (a wide character once).
std::string vtcells(const vtscreen& vt, int row, int col, int n) {
  std::string out;
  for (int c = col; c < col + n; ++c) {
    vtcell x = vt.cell(row, c);
    if (x.width == 2) ++c;
    out += x.text.empty() ? " " : x.text;
  }
  return out;
}

TEST(title_row, every_item_keeps_its_place_with_any_links) {
  for (int combo = 0; combo < 16; ++combo) {
    bool radio = combo & 1, net = combo & 2, cluster = combo & 4, period = combo & 8;
    SCOPED_TRACE(std::string(radio ? "radio" : "no radio") + (net ? ", network" : ", no network") +
                 (cluster ? ", cluster" : ", no cluster") + (period ? ", period" : ", no period"));
    titleworld w(radio, net, cluster, period);
    kobctx& k = w.k;

    // The widest words of each item, drawn after the links' own in an order that would show any
    // place inside another.
    clusterstatus cs;
    cs.state = clusterstate::waiting;
    cs.fail = clusterfail::timeout;
    if (cluster) cluster_titleshow(k, cs);
    rigstatus rs;
    rs.up = true;
    rs.hz = 1'296'100'000;
    rs.mode = "PKTUSB";
    rs.changes = 1000;
    if (radio) rig_follow(k, k.rig.follow, rs);
    else page_show(k);
    netstatus ns;
    ns.up = true;
    ns.pending = 12;
    if (net) net_titleshow(k, ns, 9);
    calendar now = k.m.clk.now();
    clock_draw(k, now);

    termrender r;
    vtscreen vt;
    std::string bytes;
    r.frame(k.m.scr, k.m.gr, bytes);
    vt.feed(bytes);
    int row = k.cfg.ttp - 1;

    char clock[32];
    std::snprintf(clock, sizeof clock, " %02d/%02d/%02d %02d:%02d:%02d ", now.year % 100, now.month, now.day,
                  now.hour, now.minute, now.second);
    EXPECT_EQ(vtcells(vt, row, clock_col, clock_width), clock);
    std::string place = cluster ? show(padcopy(cluster_titletext(cs), title_cluster_width))
                                : utf(u8"   ＫＯＢ   ");
    EXPECT_EQ(vtcells(vt, row, title_cluster_col, title_cluster_width), place);
    std::string band = radio ? rig_titletext(rs) : std::string("7MHz 2局 2ﾏﾙﾁ");
    EXPECT_EQ(vtcells(vt, row, title_band_col, title_band_width), show(padcopy(band, title_band_width)));
    std::string tail = period ? show(padcopy(period_text(k.cfg.rules, jst_minutes(now.year, now.month, now.day,
                                                                                      now.hour, now.minute)),
                                             period_width))
                              : std::string("  V.") + kob_version + "  ";
    EXPECT_EQ(vtcells(vt, row, period_col, period_width), tail);
    std::string right = net ? show(padcopy(net_titletext(ns, 9, true), title_net_width)) : std::string(15, ' ');
    EXPECT_EQ(vtcells(vt, row, title_net_col, title_net_width), right);
  }
}

}  // namespace
}  // namespace kob::testing
