// The configuration at start-up: files with their loading lines, the layout, the pages made.
#include <algorithm>
#include <filesystem>

#include "entry/serial.h"
#include "cfg/cfgread.h"
#include "cfg/ruleslist.h"
#include "logger/cfgsetup.h"
#include "entry/kobctx.h"
#include "platform/console.h"
#include "platform/dospath.h"
#include "term/conout.h"
#include "term/sjtext.h"
#include "term/windows.h"

namespace kob {
namespace {

// Stored widths of the entry fields; 0 for the two contest numbers (MLN=) and remarks 2 (empty).
constexpr int storedwidth[logfield_count] = {6, 3, 2, 2, 2, 2, 2, 3, 0, 3, 0, 4, 3, 6, 6, 12, 28, 1, 54, 1, 0};

void blankentry(logrec& e, int mln) {
  for (int f = 0; f < logfield_count; ++f) {
    int w = storedwidth[f];
    if (f == f_sentno || f == f_rcvdno) w = mln;
    e.set(f, std::string(w, ' '));
  }
}

// KOB.CFG for the program kob or KOB.EXE: the program's own name, upper case, extension "CFG".
std::string cfgname(std::string_view progpath) {
  std::string_view base = progpath.substr(progpath.find_last_of("/\\") + 1);
  base = base.substr(0, base.find('.'));
  if (base.empty()) base = "KOB";
  std::string name(base);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name + ".CFG";
}

// Words beginning with "-" or "/" are switches ("/NGC"); on this system a word with a further
// "/" is an absolute path and names a file.
bool isswitch(std::string_view a) {
  if (a.empty() || a[0] == '-') return true;
  return a[0] == '/' && a.find('/', 1) == std::string_view::npos;
}

}  // namespace

std::vector<std::string> own_dirs(const cfgdata& c, const environment& env, std::string_view progdir) {
  std::error_code e;
  std::filesystem::path log = std::filesystem::absolute(dos_resolve(env, c.hlt), e);
  return {dos_resolve(env, progdir), e ? std::string() : log.parent_path().string()};
}

void outside_lines(const cfgdata& c, machine& m, std::string_view progdir) {
  std::vector<std::string> dirs = own_dirs(c, m.env, progdir);
  auto show = [&](const std::string& key, const std::string& name) {
    if (name.empty() || name[0] == '#') return;
    std::string path = dos_resolve(m.env, name);
    for (const std::string& d : dirs)
      if (!d.empty() && path_within(path, d)) return;
    conprintf(m, "%s\x1b[36m%s\x1b[m は局とログのディレクトリの外に書きます。\n", key.c_str(), name.c_str());
  };
  // The log makes the log's directory: it is told when it lies outside the station's and outside
  // the current directory, where a name without a directory puts it.
  std::string log = dos_resolve(m.env, c.hlt);
  if (!path_within(log, dirs[0]) && !path_within(log, "."))
    conprintf(m, "HLT=\x1b[36m%s\x1b[m は局のディレクトリの外に書きます。\n", c.hlt.c_str());
  show("JAL=", c.jal);
  show("JAC=", c.jac);
  show("JAM=", c.jam);
  show("RSF=", c.rsf);
  for (size_t i = 0; i < c.uz.size(); ++i)
    if (!c.uz[i].empty() && c.uz[i][0] != '#') show("ID" + std::to_string(i + 1) + "=", c.id[i]);
}

int cfg_setup(kobctx& k, int argc, char** argv, entrypages& pages) {
  cfgdata& c = k.cfg;
  std::string_view prog = k.progpath;
  if (prog.empty() && argc > 0) prog = argv[0];
  std::string dir = dos_progdir(k.m.env, prog);
  for (std::string& id : c.id) id = dir + id;
  logrec& defaults = pages[kobctx::defaults_page];
  blankentry(defaults, c.mln);

  // A file whose text cannot be read stops the run: its settings would be lost unseen.
  int failed = 0;
  auto read = [&](const std::string& name) {
    std::string bad;
    int got = cfg_read(k.cfg, k.m, name, defaults, &bad);
    if (got == -2) fatal(k.way, bad);
    if (got < 0) ++failed;
  };
  read(dir + cfgname(prog));
  read(dir + "KOBEMAIL.CFG");
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (isswitch(a)) continue;
    read(dos_fromhost(k.m.env, a));
  }

  rules_loadlist(c.rules.exch, k.m, dir);
  outside_lines(c, k.m, dir);

  if (const char* message = cfg_layout(c)) fatal(k.way, message);
  // Pop-up frames in the palette roles active (13) and sleep (11); choices open at the memo row.
  win_colours(k.t, 13, 11);
  k.t.win.choicerow = c.memorow;
  for (int p = 0; p < kobctx::defaults_page; ++p) {
    pages[p] = defaults;
    serial_apply(pages, p, 0, c.mln);
  }
  if (c.cnv && !c.cnvtab.entries) ++failed;
  return failed;
}

}  // namespace kob
