// The entry form's fields with the settings: MLN=, CNO= and the KBJ= changes to where RETURN leads.
#include "entry/fields.h"

#include "cfg/logrec.h"

namespace kob {
namespace {

// KBJ= by its first letter: RETURN from the fields first..last leads to field to.
struct kbjrule {
  char letter;
  int first, last, to;
};
constexpr kbjrule kbj_rules[] = {
    {'R', 1, 8, f_myrst},
    {'U', 1, 6, f_hisrst}, {'U', 7, 7, f_sentno}, {'U', 8, 8, f_myrst},
    {'T', 1, 6, f_sentno},
};

}  // namespace

int field_stored(const cfgdata& c, int f) {
  int w = entry_form[f].stored;
  return w == field_mln ? c.mln : w;
}

int field_class(const cfgdata& c, int f) {
  int cls = entry_form[f].cls;
  return cls == field_cno ? c.cno : cls;
}

int field_return(const cfgdata& c, int f) {
  char letter = c.kbj.empty() ? '\0' : c.kbj[0];
  for (const kbjrule& r : kbj_rules)
    if (r.letter == letter && f >= r.first && f <= r.last) return r.to;
  return entry_form[f].ret;
}

int field_x(int f) { return entry_form[f].col - 1; }

int field_y(const cfgdata& c, int f) { return c.nop - 1 + entry_form[f].row; }

}  // namespace kob
