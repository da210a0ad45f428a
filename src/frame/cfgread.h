// The configuration reader: key lines of one file into cfgdata and the defaults entry, and the start-up sequence of files.
#pragma once
#include <array>
#include <string_view>

#include "frame/cfgdata.h"
#include "logstore/logrec.h"

namespace kob {

class console;
class dosfile;
struct kobctx;

// Reads one configuration file into k.cfg and the defaults entry, after its loading line.
// 0; -1 when it cannot be opened (its failure line is printed and nothing changes).
int cfg_read(kobctx& k, std::string_view name, logrec& defaults);
// The key lines of an open file, up to its end or a CNV= line that ends them.
void cfg_readfile(cfgdata& cfg, console& con, dosfile& f, logrec& defaults);

// The derived layout in its order; null, or the message of the first impossible part.
const char* cfg_layout(cfgdata& cfg);

// The start-up sequence: index names beside the program, the defaults entry blanked, KOB.CFG,
// KOBEMAIL.CFG and the files named on the command line, the layout (fatal when impossible),
// then the twelve pages made from the defaults with their serial marks.
void cfg_setup(kobctx& k, int argc, char** argv, std::array<logrec, 13>& pages);

}  // namespace kob
