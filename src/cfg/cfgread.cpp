// Reading one configuration file: 127-byte lines, key lines by the key table, header notes, CNV=.
#include "cfg/cfgread.h"

#include <climits>
#include <cstdio>

#include "cfg/cfgkeys.h"
#include "cfg/cfgtext.h"
#include "platform/console.h"
#include "platform/dospath.h"
#include "platform/machine.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr size_t linemax = 127;  // bytes of a line per read
constexpr size_t shortline = 5;  // shorter lines (line end included) are skipped
constexpr size_t wordmax = 79;

bool blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }
bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

int hexdigit(uint8_t c) {
  if (digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value read the three ways at once: decimal, hexadecimal and first word; the line itself.
struct cfgvalue {
  long dec = 0;
  long hex = 0;
  std::string word;
  std::string line;
};

// Numbers too long for a long stay at its limit, so that they fall out of every range.
long clampadd(long v, int base, int d) {
  // The test comes before the multiplication because signed overflow is undefined. Once at
  // LONG_MAX the value fails this test again for each further digit and so stays there.
  if (v > (LONG_MAX - d) / base) return LONG_MAX;
  return v * base + d;
}

// Knows nothing of the key's kind; apply picks the form it needs. Digits end at the first other
// byte, and none at all give 0: TTP=12x reads as 12, while TTP=x reads as 0, falls outside 1 to 25
// and becomes the fallback 1.
cfgvalue readvalue(std::string_view rest) {
  cfgvalue v;
  v.line = std::string(rest.substr(0, rest.find_first_of("\r\n")));
  size_t i = 0;
  while (i < rest.size() && blank(static_cast<uint8_t>(rest[i]))) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  for (; i < rest.size() && digit(static_cast<uint8_t>(rest[i])); ++i) v.dec = clampadd(v.dec, 10, rest[i] - '0');
  if (negative) v.dec = -v.dec;
  // Reading starts at the byte right after the equals sign; unlike the decimal form, this one
  // skips no blanks and takes no sign.
  for (size_t j = 0; j < rest.size() && hexdigit(static_cast<uint8_t>(rest[j])) >= 0; ++j)
    v.hex = clampadd(v.hex, 16, hexdigit(static_cast<uint8_t>(rest[j])));
  size_t w = 0;
  while (w < rest.size() && blank(static_cast<uint8_t>(rest[w]))) ++w;
  size_t e = w;
  while (e < rest.size() && !blank(static_cast<uint8_t>(rest[e]))) ++e;
  v.word = sj_head(rest.substr(w, e - w), wordmax);
  return v;
}

// The comparison is made in long, before the cast, so that a huge number cannot wrap round into
// the range.
int inrange(long v, const cfgkey& k) { return v >= k.lo && v <= k.hi ? static_cast<int>(v) : k.fallback; }

uint8_t colourof(long v, bool reverse) {
  // Checked as a long for the same reason: narrowing first could turn a large number into one from
  // 1 to 7.
  return cfg_colour(v >= 1 && v <= 7 ? static_cast<int>(v) : 7, reverse);
}

// stop makes cfg_readfile return, so that lines after a CNV= line which starts or discards the
// table are not read as keys.
enum class after { go_on, stop };

after apply(cfgdata& cfg, console& con, dosfile& f, logrec& defaults, const cfgkey& k,
            const cfgvalue& v) {
  switch (k.kind) {
    case cfgkind::num: k.num(cfg) = static_cast<int16_t>(inrange(v.dec, k)); break;
    case cfgkind::count: k.count(cfg) = inrange(v.dec, k); break;
    case cfgkind::hex: k.num(cfg) = static_cast<int16_t>(inrange(v.hex, k)); break;
    case cfgkind::colour:
    case cfgkind::rcolour: k.attr(cfg) = colourof(v.dec, k.kind == cfgkind::rcolour); break;
    case cfgkind::word: k.str(cfg) = sj_head(v.word, k.hi); break;
    case cfgkind::line: k.str(cfg) = sj_head(v.line, k.hi); break;
    case cfgkind::digits: {
      auto& d = k.digits(cfg);
      // Character n - 1 belongs to position n, and position 0 is left alone. A short word changes
      // just its own positions: CWP=12 sets bands 1 and 2, and the others keep their earlier
      // points. A character that is no digit counts as 0.
      for (size_t n = 1; n < d.size() && n <= v.word.size(); ++n) {
        uint8_t c = static_cast<uint8_t>(v.word[n - 1]);
        d[n] = static_cast<int8_t>(digit(c) ? c - '0' : 0);
      }
      break;
    }
    // A width of 0 uses the MLN= value known at this moment, so a MLN= line has to stand above
    // HIN= to affect it.
    case cfgkind::entry: defaults.set(k.lo, padcopy(v.word, k.hi ? k.hi : cfg.mln)); break;
    case cfgkind::uz:
      if (cfg.uzcount < cfg_lists) {
        cfg.uz[cfg.uzcount] = v.word;
        // Remembers the slot just filled, because an ID line carries no list number of its own and
        // applies to this one. A "#" uses up a slot as well, which keeps later lists at their
        // places.
        cfg.uzlast = cfg.uzcount++;
      } else {
        cfg.uzlast = -1;  // a list past the limit: its ID line must not change list 10
      }
      break;
    case cfgkind::id:
      // A name shorter than two bytes, such as "#" or an empty one, leaves the index file name as
      // it was.
      if (cfg.uzlast >= 0 && v.word.size() >= 2) cfg.id[cfg.uzlast] = v.word;
      break;
    case cfgkind::emt:
      if (cfg.emtcount < cfg_lists) cfg.emt[cfg.emtcount++] = v.word;
      break;
    case cfgkind::emc:
      if (cfg.emccount < cfg_lists) cfg.emc[cfg.emccount++] = colourof(v.dec, false);
      break;
    case cfgkind::mlt:
      if (!rules_setmlt(cfg.rules.exch, v.word)) con.write("    MLT=" + v.word + " は一覧の名前ではありません。\n");
      break;
    case cfgkind::prd:
      if (!rules_setprd(cfg.rules, v.word)) con.write("    PRD=" + v.word + " はコンテスト期間として読めません。\n");
      break;
    case cfgkind::ctg: rules_addctg(cfg.rules, v.word); break;
    case cfgkind::cnv:
      if (v.line.starts_with("STRT")) {
        cfg.cnv = true;
        cnv_load(cfg.cnvtab, con, f);
        return after::stop;
      }
      if (v.line.starts_with("#")) {
        cnv_drop(cfg.cnvtab, con);
        return after::stop;
      }
      break;
  }
  return after::go_on;
}

// Drops the first byte of the line, whatever it is, and the line end. The caller's length check
// ensures that there is a first byte.
std::string note(std::string_view line) {
  std::string_view text = line.substr(1);
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace

// Lines before the first known key or "[" line are kept as notes, up to cfg_notes of them. A line
// with "=" in fourth place but an unknown key counts as a note there too; later on it is ignored.
void cfg_readfile(cfgdata& cfg, console& con, dosfile& f, logrec& defaults) {
  bool header = true;
  std::string line;
  while (f.getline(line, linemax)) {
    // Also guards the accesses below: line[3] and substr(4) need at least four bytes.
    if (line.size() < shortline) continue;
    if (line[3] == '=') {
      if (const cfgkey* k = cfg_findkey(line)) {
        header = false;
        if (apply(cfg, con, f, defaults, *k, readvalue(std::string_view(line).substr(4))) == after::stop)
          return;
        continue;
      }
    }
    if (line[0] == '[') header = false;
    if (header && cfg.notes.size() < cfg_notes) cfg.notes.push_back(note(line));
  }
}

// Returns 0 when done, -1 when the file cannot be opened and -2 when its text cannot be decoded;
// bad is set in the last case alone. Decoding covers the whole file before the first key is
// applied, so cfg and defaults are unchanged after a negative result.
int cfg_read(cfgdata& cfg, machine& m, std::string_view name, logrec& defaults, std::string* bad) {
  m.con.write("初期設定ファイル=\e[36m" + std::string(name) + "\e[m 読込中。\n");
  // dos_open takes only a plain file: a device or pipe named here could feed lines for ever.
  dosfile f = dos_open(m.env, name, dosmode::read);
  if (!f) {
    m.con.write("    初期設定ファィル読込失敗。\n");
    return -1;
  }
  // The text as DOS reads it (to a 0x1A byte), in Shift-JIS whether it was saved so or in UTF-8.
  std::string raw;
  for (int c; (c = f.get()) != EOF;) raw += static_cast<char>(c);
  cfgtext t = cfg_decode(raw);
  if (t.coding == cfgcoding::neither || t.coding == cfgcoding::nocode) {
    std::string message = "初期設定ファイル " + std::string(name) + " の " + std::to_string(t.badline) +
                          (t.coding == cfgcoding::neither ? " 行目はシフトJISでもUTF-8でもありません。"
                                                          : " 行目にシフトJISにない文字があります。");
    m.con.write("    " + message + "\n");
    if (bad) *bad = message;
    return -2;
  }
  // fmemopen reads straight from the buffer of t.text, so t must outlive the stream and its text
  // must not change meanwhile. An empty file gets no stream, which leaves the settings as they
  // are.
  FILE* mem = t.text.empty() ? nullptr : fmemopen(t.text.data(), t.text.size(), "rb");
  if (!mem) return 0;
  dosfile text(mem);
  cfg_readfile(cfg, m.con, text, defaults);
  return 0;
}

}  // namespace kob
