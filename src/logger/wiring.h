// The one place where the logger's parts are plugged in: the entry loop's slots, the idle
// service's work, the CW link's screen, and the key waits' hooks.
//
// To plug in a new part: declare its slot as a pure virtual in the interface of the layer that
// calls it (entryhooks in entry/entrystate.h, idlework in frame/framestate.h, cwscreen in
// cw/cwstate.h), then implement it here in kobparts with the narrow parts of the run it works on.
// A slot left out makes kobparts abstract, and kob_wire stops compiling.
#pragma once
#include <memory>

#include "entry/correction.h"
#include "entry/kobctx.h"
#include "entry/memo.h"
#include "aids/callhist.h"
#include "aids/partial.h"
#include "lookup/lookupstate.h"
#include "platform/childrun.h"

namespace kob {

class kobparts : public entryhooks, public idlework, public cwscreen {
 public:
  kobparts(kobctx& k, childrunner& child) : k(k), child(child) {}

  // The entry loop's slots.
  int hamlog_lookup(logrec& r) override;
  void user_lookup(logrec& r) override;
  void qth_lookup(logrec& r) override;
  void citypick(logrec& r) override;
  bool call_typed(const logrec& r, std::string_view typed) override;
  void call_done() override;
  unsigned prefill(logrec& r) override;
  std::string history_exch(std::string_view call) const override;
  void partial_toggle() override;
  void rate_show() override;
  void rate_window() override;
  void defaults_screen() override;
  void correction() override;
  void pack() override;
  void multlist() override;
  void shell() override;
  void jarllog() override;
  void hamlog_menu() override;
  void simple_correction() override;
  int memo_form() override;
  bool cw_key(int key) override;
  void cw_send(int memory) override;

  // The idle service's work.
  void each_second() override;
  void each_minute() override;
  void each_pass() override;

  // The CW link's screen.
  void labels_changed(bool redraw) override;
  void keyset(int set) override;

  lookupstate lookup;  // loaded by lookup_init at its step of start-up
  aidsstate aids;      // the super check's list, loaded by scp_load after the lookup
  callhistory history; // CHF=, loaded by chf_load after it

 protected:
  kobctx& k;

 private:
  childrunner& child;  // F18 runs the shell in it
  corrstate corr;      // the record list's place, shared by F15 and SHIFT+↑
  memostate memo;
};

// Gives the parts to k and plugs them into every slot; returns them for the start-up steps that
// load their state.
kobparts& kob_plug(kobctx& k, std::unique_ptr<kobparts> parts);
// The logger's own parts, for the program and the tests' fixture alike.
kobparts& kob_wire(kobctx& k, childrunner& child);

// The key waits' hooks (mouse clicks, the idle service, the pointer, help), in and out: out around
// the shell and on the way out.
void hooks_install(kobctx& k);
void hooks_remove(kobctx& k);

}  // namespace kob
