// The configuration reader: key lines of one file into cfgdata and the defaults entry, and the derived layout.
#pragma once
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"

namespace kob {

class console;
class dosfile;
struct machine;

// Reads one configuration file into cfg and the defaults entry, after its loading line.
// 0; -1 when it cannot be opened (its failure line is printed and nothing changes); -2 when its
// text is neither Shift-JIS nor UTF-8, or holds a character Shift-JIS lacks (nothing changes and
// bad, when given, gets the message naming the file and the line). UTF-8 is converted first.
int cfg_read(cfgdata& cfg, machine& m, std::string_view name, logrec& defaults, std::string* bad = nullptr);
// The key lines of an open file, up to its end or a CNV= line that ends them.
void cfg_readfile(cfgdata& cfg, console& con, dosfile& f, logrec& defaults);

// The derived layout in its order; null, or the message of the first impossible part.
const char* cfg_layout(cfgdata& cfg);

}  // namespace kob
