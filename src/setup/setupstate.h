// One run of kobsetup: the terminal, the way out, the template and what the answers collected.
#pragma once
#include <string>
#include <vector>

#include "setup/setupdata.h"
#include "setup/setuptemplate.h"
#include "setup/setupwrite.h"
#include "term/wayout.h"

namespace kob {

struct term;

namespace setupbit {
inline constexpr int full = 1;   // "/F": the questions of full mode too
inline constexpr int other = 2;  // "その他" instead of a registered contest
}  // namespace setupbit

struct setupstate {
  setupstate(term& tm, wayout& w) : t(tm), way(w) {}
  term& t;
  wayout& way;

  std::string progpath;   // the first command-line word
  std::string progdir;    // KOB_DIR or the program's directory, with "/", as a DOS name
  std::string builddate;  // shown in the title line and the template's banner
  setuptemplate tpl;
  int mode = 0;            // setupbit::
  bool quiet = false;      // "/" at the first notice: fewer notices, a missing file goes on
  bool outside = false;    // the operator chose KOBSETUP.DAT
  setupstream defs;        // the contest definitions in use
  std::string comments;    // comment lines of the chosen contest, each " text\n"
  cnvsource cnv;           // where the conversion table comes from
  std::string helppath;    // the help stream: the logger's file beside kobsetup, or KOB.HLP
  std::string echo;        // console text the last template operation produced
};

}  // namespace kob
