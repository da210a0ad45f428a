// The logger's own parts with any slot replaced by a test's function; a slot left unset stays real.
#pragma once
#include <functional>

#include "logger/wiring.h"

namespace kob::testing {

// The overrides are virtual, so callers that hold only the base interface reach the replacements
// too. Each one looks at its slot on every call, so a test can fill or clear a slot between steps.
struct partspy : kobparts {
  using kobparts::kobparts;
  struct {
    std::function<void(logrec&)> hamlog_lookup, user_lookup, qth_lookup, citypick;
    std::function<void()> defaults_screen, correction, pack, multlist, shell, jarllog, hamlog_menu,
        simple_correction;
    // What these two return goes back to the caller unchanged, so a test picks the page or whether
    // the key was taken.
    std::function<int()> memo_form;
    std::function<bool(int)> cw_key;
    std::function<void(int)> cw_send;
  } on;

  int hamlog_lookup(logrec& r) override {
    // The slot returns nothing, so a replaced lookup always answers 0; only the real one can give
    // another result.
    if (!on.hamlog_lookup) return kobparts::hamlog_lookup(r);
    on.hamlog_lookup(r);
    return 0;
  }
  // The record is passed by reference, so a replacement can fill in the caller's fields. The
  // kobparts:: prefix is needed: without it the call would come back to this override without end.
  void user_lookup(logrec& r) override { on.user_lookup ? on.user_lookup(r) : kobparts::user_lookup(r); }
  void qth_lookup(logrec& r) override { on.qth_lookup ? on.qth_lookup(r) : kobparts::qth_lookup(r); }
  void citypick(logrec& r) override { on.citypick ? on.citypick(r) : kobparts::citypick(r); }
  void defaults_screen() override { on.defaults_screen ? on.defaults_screen() : kobparts::defaults_screen(); }
  void correction() override { on.correction ? on.correction() : kobparts::correction(); }
  void pack() override { on.pack ? on.pack() : kobparts::pack(); }
  void multlist() override { on.multlist ? on.multlist() : kobparts::multlist(); }
  void shell() override { on.shell ? on.shell() : kobparts::shell(); }
  void jarllog() override { on.jarllog ? on.jarllog() : kobparts::jarllog(); }
  void hamlog_menu() override { on.hamlog_menu ? on.hamlog_menu() : kobparts::hamlog_menu(); }
  void simple_correction() override {
    on.simple_correction ? on.simple_correction() : kobparts::simple_correction();
  }
  int memo_form() override { return on.memo_form ? on.memo_form() : kobparts::memo_form(); }
  bool cw_key(int key) override { return on.cw_key ? on.cw_key(key) : kobparts::cw_key(key); }
  void cw_send(int memory) override { on.cw_send ? on.cw_send(memory) : kobparts::cw_send(memory); }
};

}  // namespace kob::testing
