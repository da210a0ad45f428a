// What the user-list lookup filled on a page, kept with its call and taken back for another call.
#include "entry/pagelookup.h"

#include <string>

#include "entry/fields.h"

namespace kob {
namespace {

// The fields the lookups fill for a call: name, code and QTH (the QTH also from the code), and
// the received number of the call history.
constexpr int lookup_fields[] = {f_name, f_code, f_qth, f_rcvdno};

}  // namespace

void page_lookup(kobctx& k) {
  logrec& r = k.pages[k.entry.page];
  logrec& filled = k.entry.slot[k.entry.page].filled;
  const logrec before = r;
  k.entrycalls->user_lookup(r);
  // A second lookup for the same call fills only what is blank by then: both are its own.
  if (filled.get(f_call) != r.get(f_call)) filled = {};
  filled.set(f_call, r.get(f_call));
  for (int f : lookup_fields)
    if (r.get(f) != before.get(f)) filled.set(f, r.get(f));
}

void page_prefill(kobctx& k) {
  logrec& r = k.pages[k.entry.page];
  logrec& filled = k.entry.slot[k.entry.page].filled;
  unsigned got = k.entrycalls->prefill(r);
  if (got == 0) return;
  k.prefilled[k.entry.page] |= got;
  if (filled.get(f_call) != r.get(f_call)) filled = {};
  filled.set(f_call, r.get(f_call));
  for (int f : lookup_fields)
    if ((got >> f & 1) != 0) filled.set(f, r.get(f));
}

void page_lookup_forget(kobctx& k) {
  logrec& r = k.pages[k.entry.page];
  logrec& filled = k.entry.slot[k.entry.page].filled;
  if (filled.get(f_call) == r.get(f_call)) return;
  for (int f : lookup_fields) {
    std::string_view put = filled.get(f);
    if (!put.empty() && r.get(f) == put) r.set(f, std::string(field_stored(k.cfg, f), ' '));
  }
  filled = {};
}

}  // namespace kob
