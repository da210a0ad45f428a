// The logger's start-up sequence, its hooks and the exit path.
#include "logger/startup.h"

#include <cstring>
#include <memory>
#include <new>

#include "cw/cw.h"
#include "entry/correction.h"
#include "entry/kobinput.h"
#include "entry/defaults.h"
#include "entry/memo.h"
#include "entry/pack.h"
#include "entry/logarea.h"
#include "logger/cfgsetup.h"
#include "frame/fkeyline.h"
#include "logger/hamwire.h"
#include "frame/idle.h"
#include "frame/kobhelp.h"
#include "frame/mousehook.h"
#include "frame/opening.h"
#include "logger/lookupwire.h"
#include "logger/outwire.h"
#include "output/prt.h"
#include "entry/resume.h"
#include "frame/screenframe.h"
#include "logstore/logfile.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/mouse.h"
#include "term/windows.h"
#include "term/vwin.h"

namespace kob {
namespace {

constexpr const char* page_letter_text = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲ";
constexpr int page_count = 12;
constexpr size_t memory_probe = 48000;

}  // namespace

void cw_wire(kobctx& k) {
  k.cw.labels_changed = [&k](bool redraw) {
    fkey_cwline(k, k.cw.keylabels);
    if (redraw) fkeyline(k);
  };
  k.cw.keyset = [&k](int set) { fkey_set(k, set); };
  k.entrycalls.cw_key = [&k](int key) {
    cwlink l = cw_parts(k);
    return cw_fkey(l, k.pages[static_cast<size_t>(k.entry.page)], key) != 0;
  };
  k.entrycalls.cw_send = [&k](int memory) {
    if (memory < 1 || memory > 9) return;
    cwlink l = cw_parts(k);
    cw_sendmem(l, k.pages[static_cast<size_t>(k.entry.page)], k.cfg.rmem[static_cast<size_t>(memory - 1)]);
  };
  k.frame.on_second.push_back([&k] {
    cwlink l = cw_parts(k);
    cw_second(l);
  });
  k.frame.on_minute.push_back([&k] { cwlog_stamp(k.cw.log, k.cfg, k.m.clk.now()); });
  k.frame.on_idle.push_back([&k] {
    cwlink l = cw_parts(k);
    cw_receive(l);
  });
}

startswitches parse_switches(int argc, char** argv) {
  startswitches s;
  if (argc > 1 && std::strncmp(argv[1], "/NGC", 4) == 0) s.nocheck = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/CTRL") == 0) s.ctrl = true;
    if (std::strcmp(argv[i], "/GRPH") == 0) s.grph = true;
  }
  return s;
}

void kob_startup(kobctx& k, int argc, char** argv, const termcaps& caps) {
  startswitches sw = parse_switches(argc, argv);
  k.progpath = argc > 0 ? argv[0] : "kob";
  k.frame.pageletters = std::string(page_letter_text, page_count * 2);
  k.m.con.write("\x1b[>3l\x1b[>5h\x1b[>1h\x1b*\x1b[23;1f");
  fep_open(k.t);
  opening_picture(k);
  // The console's standard key codes already give HELP as FS alone on this machine.
  prtdev_init(k.out.prt, k.m.env);
  if (!sw.nocheck) envcheck(k, caps);
  cfg_setup(k, argc, argv, k.pages);
  k.m.disp.refresh();  // the loading lines stay readable while the files load
  win_maker(k.t, k.cfg.eps);
  cwlink cw = cw_parts(k);
  cw_wire(k);
  cw_keylabels(cw);
  layout_switch(k, 0);
  logload(k);
  lookup_install(k);
  rig_start(k);
  net_start(k);
  {
    std::unique_ptr<char[]> probe(new (std::nothrow) char[memory_probe]);
    if (!probe) fatal(k.way, "\x1b[35mメモリが足りません。\n\x1b[m");
  }
  resume_start(k, sw.ctrl);
  cwlog_open(k.cw.log, k.cfg, k.m);
  if (sw.grph) version_screen(k);
  opening_screen(k, k.cfg.notes);
  screen_frame(k);
  k.m.con.write("\x1b[>5h\x1b[>1h\x1b[>3l\x1b*");
  frame_titles(k);
  hooks_install(k);
  output_install(k);
  hamappend_install(k);
  entry_screens(k);
  tyokuzendsp(k);
  if (cw_start(cw) != 0) fatal(k.way, "RS-232C 初期化失敗");
  mouse_speed(k.t, k.cfg.msp);
  k.m.mse.enable(k.cfg.msp != 0);
  fkey_set(k, 0);
}

void resume_start(kobctx& k, bool ctrl) {
  resumeparts parts{k.pages, k.entry, k.frame, k.cfg};
  switch (resume_read(k.m.con, k.m.env, resume_name(k.m.env, k.progpath), ctrl, parts)) {
    case resumeread::badheader: k.way.message = msg_resume_header; leave(k.way, 0);
    case resumeread::baddata: k.way.message = msg_resume_data; leave(k.way, 0);
    default: break;
  }
}

void logload(kobctx& k) {
  if (logstatus s = logreserve(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
  conprintf(k.m, "HLT=\e[36m%s\e[m ＫＯＢ ログ読込中。", k.cfg.hlt.c_str());
  if (logstatus s = logreread(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
  conprintf(k.m, " (\e[33m%d\e[m)\n", static_cast<int>(k.log.logcount));
  if (logstatus s = logwritable(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
}

int kob_run(kobctx& k) {
  kobinput(k);
  if (k.frame.resume != 1) return 0;
  resumeparts parts{k.pages, k.entry, k.frame, k.cfg};
  switch (resume_write(k.m.env, resume_name(k.m.env, k.progpath), parts)) {
    case resumewrite::cannotcreate: fatal(k.way, msg_resume_create);
    case resumewrite::writefailed: fatal(k.way, msg_resume_write);
    case resumewrite::saved: break;
  }
  k.way.message = msg_resume_saved;
  return 0;
}

void entry_screens(kobctx& k) {
  auto corr = std::make_shared<corrstate>();
  k.entrycalls.correction = [&k, corr] { corr_select(k, *corr); };
  k.entrycalls.simple_correction = [&k, corr] { corr_quick(k, *corr); };
  k.entrycalls.pack = [&k] { pack(k); };
  k.entrycalls.defaults_screen = [&k] {
    defaults_screen(k);
    // The memories may have new labels: the CW input mode's key line is built from them.
    cwlink l = cw_parts(k);
    cw_keylabels(l);
  };
  auto memo = std::make_shared<memostate>();
  k.entrycalls.memo_form = [&k, memo] { return memo_form(k, *memo); };
}

void hooks_install(kobctx& k) {
  if (k.frame.hooks) return;
  k.t.hooks.edit = [&k] { return mouse_hook(k); };
  k.t.hooks.idle = [&k] { idle_service(k); };
  k.t.mouse.tracking = [&k] { mouse_tracking(k); };
  k.t.win.showhelp = [&k](int page) { kob_help(k, {page, help_last}); };
  k.frame.hooks = true;
  k.m.con.write("\x1b[>5h\x1b[>1h\x1b[>3l");
}

void hooks_remove(kobctx& k) {
  if (!k.frame.hooks) return;
  k.t.hooks.idle = nullptr;
  k.t.hooks.edit = nullptr;
  k.t.mouse.tracking = nullptr;
  k.frame.hooks = false;
  clock_blank(k);
  k.m.con.write("\x1b[>5l\x1b[>1l\x1b[>3l");
}

void exitpath(kobctx& k) {
  // Once only: a fatal error inside the exit path leaves without running it again.
  if (k.frame.exited) return;
  k.frame.exited = true;
  cwlink cw = cw_parts(k);
  cw_stop(cw);
  fep_close(k.t);
  if (k.cfg.rsx != -1) vwin_close(k.t);
  k.m.gr.select(0, 0);
  k.m.gr.clear_all();
  k.m.gr.set_view(0, 0, gr_width - 1, gr_height - 1);
  hooks_remove(k);
  k.m.con.write("\x1b[>5l\x1b[>1l\x1b[>3l\x1b*");
  k.m.con.write(k.way.message);
  k.m.con.write("\n");
}

}  // namespace kob
