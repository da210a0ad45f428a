// Test fixture for the CW link: a test machine, the parts the link works on, and fake back ends.
#pragma once
#include <memory>
#include <string>

#include "cw/cw.h"
#include "platform/testing/fakes.h"
#include "platform/testing/recordkeyline.h"
#include "platform/testing/scriptserial.h"
#include "platform/testing/virtualtimer.h"
#include "support/contact.h"
#include "support/tempdir.h"
#include "support/text.h"
#include "term/vwin.h"

namespace kob::testing {

// The bench is the CW link's screen too: it counts the key-line changes asked of it.
struct cwbench : cwscreen {
  testmachine tm;
  term t{tm.m};
  cfgdata cfg;
  logstore log{tm.env};
  cwstate cw;
  cwterm display = cwterm::none;
  cwlink l{cfg, t, tm.m, log, cw, display};
  tempdir dir;
  // Views of the devices the link owns once cw_start opened them.
  virtualtimer* timer = nullptr;
  recordkeyline* line = nullptr;
  scriptserial* serial = nullptr;
  bool line_opens = true;
  int keysets = 0, redraws = 0;
  int lastset = -1;

  // rsx: the back end. The terminal area is rows 19 to 22.
  explicit cwbench(int rsx) {
    cfg.rsx = static_cast<int16_t>(rsx);
    cfg.rsp = 19;
    cfg.rsh = 4;
    cw.dev.timer = [this] {
      auto v = std::make_unique<virtualtimer>(tm.clk);
      timer = v.get();
      return std::unique_ptr<itimer>(std::move(v));
    };
    cw.dev.keyingline = [this]() -> std::unique_ptr<keyline> {
      if (!line_opens) return nullptr;
      auto v = std::make_unique<recordkeyline>(tm.clk);
      line = v.get();
      return v;
    };
    cw.dev.serial = [this] {
      auto v = std::make_unique<scriptserial>();
      serial = v.get();
      return std::unique_ptr<serialdev>(std::move(v));
    };
    cw.screen = this;
  }
  void labels_changed(bool redraw) override { redraws += redraw; }
  void keyset(int set) override {
    ++keysets;
    lastset = set;
  }
  void memory(int n, std::string_view text) { cfg.rmem[static_cast<size_t>(n - 1)] = std::string(text); }
  // The terminal window's rows as UTF-8, each without its trailing blanks.
  std::string window_row(int r) const {
    std::string s = tm.row(cfg.rsp - 1 + r);
    s = s.substr(1);  // column 0 is outside the window
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Key-down times of the keying line.
  std::vector<uint64_t> downs() const {
    std::vector<uint64_t> out;
    if (line)
      for (auto& c : line->changes)
        if (c.second) out.push_back(c.first);
    return out;
  }
};

inline logrec cwqso(std::string_view call) {
  logrec r = contact(call, "7", "CW", "", "");
  r.set(f_hisrst, "599");
  r.set(f_sentno, "13M");
  return r;
}

}  // namespace kob::testing
