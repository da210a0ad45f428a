// The contest-number conversion table.
#include "cfg/cnvtable.h"

#include <cstring>
#include <new>

#include "cfg/callpack.h"
#include "platform/console.h"
#include "platform/dospath.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr size_t linemax = 127;

cnventry* take_heap(size_t n) { return new (std::nothrow) cnventry[n]; }

bool skipped(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One table row a line: the bytes of a line past what one read takes (a long comment) are passed
// over, so that they never come back as a row of their own.
bool tableline(dosfile& f, std::string& line) {
  if (!f.getline(line, linemax)) return false;
  std::string rest = line;
  while (rest.size() == linemax && rest.back() != '\n' && f.getline(rest, linemax)) {
  }
  return true;
}

}  // namespace

void cnv_drop(cnvtable& t, console& con) {
  if (t.entries) {
    t.entries.reset();
    con.write("変換テーブルを解除します。\n");
  }
  t.count = 0;
}

void cnv_load(cnvtable& t, console& con, dosfile& f) {
  cnv_drop(t, con);
  t.entries.reset((t.take ? t.take : take_heap)(cnv_room));
  if (!t.entries) {
    con.write("\n    メモリ取得失敗。ｺﾝﾃｽﾄNo. -> JCCG No. 変換が利用出来ません。(malloc)\n");
    return;
  }
  std::string line;
  while (t.count < cnv_limit && tableline(f, line)) {
    if (skipped(static_cast<uint8_t>(line[0]))) continue;
    size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.resize(end);
    if (line.size() < cnv_keylen + cnv_codelen) line.resize(cnv_keylen + cnv_codelen, ' ');
    cnventry& e = t.entries[t.count++];
    std::memcpy(e.key, line.data(), cnv_keylen);
    e.code = callpack(std::string_view(line).substr(cnv_keylen, cnv_codelen));
  }
  con.write("変換テーブルを利用します。 (\e[33m" + std::to_string(t.count) + "\e[m)\n");
}

std::string cnv_lookup(const cnvtable& t, std::string_view mult) {
  if (!t.entries || t.count == 0) return std::string(cnv_codelen, ' ');
  std::string key = padcopy(mult, cnv_keylen);
  for (int i = 0; i < t.count; ++i)
    if (std::memcmp(t.entries[i].key, key.data(), cnv_keylen) == 0) return callunpack(t.entries[i].code);
  if (t.entries[t.count - 1].key[0] == '*') return padcopy(mult, cnv_codelen);
  return std::string(cnv_codelen, ' ');
}

}  // namespace kob
