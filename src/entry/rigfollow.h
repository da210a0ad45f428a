// The entry page following the radio: band and mode from the rig link go into the current page's
// frequency and mode fields until the operator types into them for this contact.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "entry/entrystate.h"
#include "rig/riglink.h"

namespace kob {

struct kobctx;

struct rigfollow {
  // Per entry slot, what the radio last put into the frequency and mode fields; empty when it
  // has written nothing there since the page was made.
  struct owned {
    std::string freq, mode;
  };
  std::array<owned, entry_slots> page{};
  uint32_t seen = UINT32_MAX;  // the link's change count last shown on the title row
};

// Brings the current page and the title row up to the link's status; cheap when nothing changed.
void rig_follow(kobctx& k, rigfollow& rf, const rigstatus& st);

// The title row's rig text: the frequency in kHz and the mode while the link is up.
std::string rig_titletext(const rigstatus& st);

}  // namespace kob
