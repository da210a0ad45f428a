// The RST tone characters and the code taken from the multiplier of the received number.
#include "entry/numbers.h"

#include <string>

#include "entry/fields.h"
#include "entry/pages.h"
#include "cfg/cnvtable.h"
#include "logstore/multkey.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int tone = 2;  // the third character of an RST field
constexpr int code_width = 6;

char tone_of(const logrec& r, int f) {
  std::string_view s = r.get(f);
  return static_cast<int>(s.size()) > tone ? s[tone] : ' ';
}

void set_tone(logrec& r, int f, char c) {
  std::string s = padcopy(r.get(f), 3);
  s[tone] = c;
  r.set(f, s);
}

}  // namespace

bool tone_fix(logrec& r) {
  bool sent = tone_of(r, f_hisrst) != ' ', rcvd = tone_of(r, f_myrst) != ' ';
  char want;
  if (r.get(f_mode).substr(0, 1) == "C") {
    if (sent && rcvd) return false;
    want = '9';
  } else {
    if (!sent && !rcvd) return false;
    want = ' ';
  }
  set_tone(r, f_hisrst, want);
  set_tone(r, f_myrst, want);
  return true;
}

void tone_set(kobctx& k) {
  if (tone_fix(k.pages[k.entry.page])) page_show(k);
}

void code_from_mult(kobctx& k, logrec& r) {
  const cfgdata& c = k.cfg;
  if (field_blank(r.get(f_rcvdno))) return;
  if (c.jcc != 1 && c.jcc != 2) return;
  if (c.jcc == 1 && !field_blank(r.get(f_code))) return;
  multkeyval mk = multkey(c.mmd, c.ccc, r.get(f_rcvdno), r.get(f_call));
  if (field_blank(mk.key())) return;
  std::string code = c.cnv ? cnv_lookup(c.cnvtab, mk.key()) : std::string(mk.key());
  r.set(f_code, padcopy(code, code_width));
  if (c.jcc == 2) r.set(f_qth, std::string(field_stored(c, f_qth), ' '));
  k.entrycalls->qth_lookup(r);
}

}  // namespace kob
