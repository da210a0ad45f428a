// The entry form's field table and the KBJ= changes to where RETURN leads.
#include "entry/fields.h"

#include "cfg/logrec.h"

namespace kob {

const entryfield entry_form[20] = {
    // col row shown stored  class      ↓   RET  ↑   auto
    {2, 2, 6, 6, -2, 2, 1, 19, true},                    // call sign
    {9, 2, 3, 3, -2, 2, 10, 0, false},                   // portable suffix
    {13, 2, 2, 2, 3, 5, 10, 0, true},                    // year
    {16, 2, 2, 2, 3, 5, 10, 0, true},                    // month
    {19, 2, 2, 2, 3, 5, 10, 0, false},                   // day
    {22, 2, 2, 2, 3, 7, 10, 2, true},                    // hour
    {25, 2, 2, 2, 3, 7, 10, 2, false},                   // minute
    {28, 2, 3, 3, 3, 8, 10, 5, true},                    // RST sent
    {31, 2, 11, field_mln, field_cno, 9, 10, 7, false},  // contest number sent
    {43, 2, 3, 3, 3, 10, 10, 8, true},                   // RST received
    {46, 2, 11, field_mln, field_cno, 11, 19, 9, false}, // contest number received
    {58, 2, 4, 4, 3, 12, 12, 10, false},                 // frequency
    {63, 2, 3, 3, -2, 13, 19, 11, false},                // mode
    {67, 2, 6, 6, -2, 14, 19, 12, false},                // code
    {74, 2, 6, 6, -2, 15, 19, 13, false},                // grid locator
    {2, 4, 12, 12, 0, 16, 19, 14, false},                // name
    {15, 4, 28, 28, 0, 17, 19, 15, false},               // QTH
    {44, 4, 1, 1, -2, 18, 19, 16, false},                // QSL
    {46, 4, 32, 54, 0, 19, 19, 17, false},               // remarks 1
    {79, 4, 1, 1, -2, 0, field_commit, 18, false},       // CSD
};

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
