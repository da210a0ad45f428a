// The logger's start-up sequence, its hooks and the exit path.
#include "logger/startup.h"

#include <cstring>
#include <new>

#include "aids/callhist.h"
#include "aids/scpfile.h"
#include "cw/cw.h"
#include "entry/clusterrun.h"
#include "entry/kobinput.h"
#include "entry/logarea.h"
#include "logger/cfgsetup.h"
#include "logger/wiring.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/opening.h"
#include "output/prt.h"
#include "entry/resume.h"
#include "frame/screenframe.h"
#include "logstore/logfile.h"
#include "platform/dospath.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/keyin.h"
#include "term/windows.h"
#include "term/vwin.h"

namespace kob {
namespace {

constexpr const char* page_letter_text = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲ";
constexpr size_t memory_probe = 48000;

}  // namespace

startswitches parse_switches(int argc, char** argv) {
  startswitches s;
  if (argc > 1 && std::strncmp(argv[1], "/NGC", 4) == 0) s.nocheck = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/CTRL") == 0) s.ctrl = true;
    if (std::strcmp(argv[i], "/GRPH") == 0) s.grph = true;
  }
  return s;
}

namespace {

// Every line of the loading reaches the terminal as it is written, whatever the frame rate, so
// that a step that takes long (an index built) stands under its own line.
struct shownlines {
  explicit shownlines(machine& m) : con(m.con) {
    con.after_write = [&d = m.disp] { d.flush(); };
  }
  ~shownlines() { con.after_write = nullptr; }
  shownlines(const shownlines&) = delete;
  shownlines& operator=(const shownlines&) = delete;
  console& con;
};

// From storing the program path to the CW log; returns the number of loading lines that
// reported a failure.
int startup_loading(kobctx& k, childrunner& child, int argc, char** argv, const startswitches& sw,
                    const termcaps& caps) {
  shownlines shown(k.m);
  k.progpath = argc > 0 ? argv[0] : "kob";
  k.frame.pageletters = std::string(page_letter_text, entry_pages * 2);
  k.m.con.write("\x1b[>3l\x1b[>5h\x1b[>1h\x1b*\x1b[23;1f");
  fep_open(k.t);
  opening_picture(k);
  // The console's standard key codes already give HELP as FS alone on this machine.
  prtdev_init(k.out.prt, k.m.env);
  if (!sw.nocheck) envcheck(k, caps);
  int failed = cfg_setup(k, argc, argv, k.pages);
  win_maker(k.t, k.cfg.eps);
  kobparts& parts = kob_wire(k, child);
  cwlink cw = cw_parts(k);
  cw_keylabels(cw);
  layout_switch(k, 0);
  logload(k);
  failed += lookup_init(parts.lookup, k.cfg, k.m);
  failed += scp_load(parts.aids.scp, parts.lookup.ndx, k.cfg, k.m);
  if (chf_load(parts.history, k.cfg, k.m) < 0) ++failed;
  if (!rig_start(k)) ++failed;
  if (!net_start(k)) ++failed;
  if (!cluster_start(k)) ++failed;
  {
    std::unique_ptr<char[]> probe(new (std::nothrow) char[memory_probe]);
    if (!probe) fatal(k.way, "\x1b[35mメモリが足りません。\n\x1b[m");
  }
  resume_start(k, sw.ctrl);
  if (!cwlog_open(k.cw.log, k.cfg, k.m, own_dirs(k.cfg, k.m.env, dos_progdir(k.m.env, k.progpath)))) ++failed;
  return failed;
}

}  // namespace

void kob_startup(kobctx& k, childrunner& child, int argc, char** argv, const termcaps& caps) {
  startswitches sw = parse_switches(argc, argv);
  if (startup_loading(k, child, argc, argv, sw, caps) > 0) loadfail_screen(k);
  if (sw.grph) version_screen(k);
  opening_screen(k, k.cfg.notes);
  screen_frame(k);
  k.m.con.write("\x1b[>5h\x1b[>1h\x1b[>3l\x1b*");
  frame_titles(k);
  hooks_install(k);
  tyokuzendsp(k);
  if (cwlink cw = cw_parts(k); cw_start(cw) != 0) fatal(k.way, "RS-232C 初期化失敗");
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

void exitpath(kobctx& k) {
  // Once only: a fatal error inside the exit path leaves without running it again.
  if (k.frame.exited) return;
  k.frame.exited = true;
  cwlink cw = cw_parts(k);
  cw_stop(cw);
  fep_close(k.t);
  if (cw_on(k.cfg)) vwin_close(k.t);
  k.m.gr.select(0, 0);
  k.m.gr.clear_all();
  k.m.gr.set_view(0, 0, gr_width - 1, gr_height - 1);
  hooks_remove(k);
  k.m.con.write("\x1b[>5l\x1b[>1l\x1b[>3l\x1b*");
  k.m.con.write(k.way.message);
  k.m.con.write("\n");
}

}  // namespace kob
