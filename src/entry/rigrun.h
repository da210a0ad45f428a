// The rig link of one run: started from KOB_RIG, followed by the entry page, noted at each commit.
#pragma once
#include <memory>
#include <string>

#include "entry/rigfollow.h"
#include "platform/wakeups.h"
#include "rig/riglink.h"

namespace kob {

struct kobctx;

struct rigrun {
  std::unique_ptr<riglink> link;  // none without KOB_RIG
  rigfollow follow;
  wakeup_source wake;  // the link's event fd in the key waits' poll; gone before the link
};

// KOB_RIG (a rigctld address, or model,device[,rate]) starts the link with its loading line; a
// setting that says neither gives its message and the logger goes on without the radio. With
// KOB_SERIAL=rig the CW link's serial line (RSX= a rate) is the radio's keyer. False when
// KOB_RIG says neither.
bool rig_start(kobctx& k);
// From the idle service: the page and the title row follow the radio.
void rig_idle(kobctx& k);
// After the commit of record n: the radio's exact frequency goes to the side file beside the log
// (the log's frequency field holds the band only), for the exports that want kHz.
void rig_note_commit(kobctx& k, int n, const logrec& r);

}  // namespace kob
