// The key table as text for people: what each key takes and what it means (kob --help-keys).
#include <cstdio>

#include "cfg/cfgkeys.h"

namespace kob {
namespace {

std::string format(const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

// What a key line of the kind takes: type, range with the value an out-of-range one gets, initial.
std::string takes(const cfgkey& k) {
  std::string quoted = std::string("\"") + (k.text ? k.text : "") + "\"";
  switch (k.kind) {
    case cfgkind::num:
    case cfgkind::count:
      return format("number %d..%d (else %d), initial %d", k.lo, k.hi, k.fallback, k.initial);
    case cfgkind::hex: return format("hex %03X..%03X (else %03X), initial %03X", k.lo, k.hi, k.fallback, k.initial);
    case cfgkind::colour: return format("colour 1..7 (else 7), initial %d", k.initial);
    case cfgkind::rcolour: return format("colour 1..7 (else 7) in reverse, initial %d", k.initial);
    case cfgkind::word: return format("word of at most %d bytes, initial ", k.hi) + quoted;
    case cfgkind::line: return format("line of at most %d bytes, blanks kept, initial ", k.hi) + quoted;
    case cfgkind::digits: return format("a digit for each band (position), initial %d", k.initial);
    case cfgkind::entry:
      return k.hi ? format("word, %d bytes in the field", k.hi) : "word, MLN= bytes in the field";
    case cfgkind::uz:
    case cfgkind::emt: return "file name, once a list";
    case cfgkind::id: return "file name";
    case cfgkind::emc: return "colour 1..7, once a list";
    case cfgkind::cnv: return "STRT or #";
    case cfgkind::mlt:
    case cfgkind::prd:
    case cfgkind::ctg: return "list, see the contest's definition";
  }
  return {};
}

}  // namespace

std::string cfg_keyhelp() {
  std::string out;
  for (const cfgkey& k : cfg_keys()) {
    out += std::string(k.key, 4) + "  " + takes(k) + "\n";
    out += std::string("      ") + k.meaning + "\n";
  }
  return out;
}

}  // namespace kob
