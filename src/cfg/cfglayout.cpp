// The layout derived from the row settings, with the message of the first impossible part.
#include "cfg/cfgread.h"

namespace kob {

// Each part builds on rows checked before it, so the order matters. On a message the members not
// yet reached keep their old values; null means success.
const char* cfg_layout(cfgdata& c) {
  c.logtop = c.ttp + 1;
  c.exp = c.nop - (c.ttp + 1);
  if (c.exp < 1) return "NOP=,EXP= が異常です";
  c.formtop = c.nop + 1;
  c.hcp = c.nop + 5;
  c.hch = c.hap - c.hcp;
  if (c.hch < 1) return "HAP=,HCP= が異常です";
  c.hah = c.uzp - c.hap;
  if (c.hah < 1) return "UZP=,HAP= が異常です";
  if (hamlog_rows(c) < 1) return "PCH=,HAP= が異常です";
  c.hah = static_cast<int16_t>(hamlog_rows(c));
  c.codetop = c.nop + 4;
  // Eight rows if they fit, else down to the UZP= row: with NOP=7 and UZP=15, codetop is 11 and
  // five rows remain.
  c.codeh = c.uzp >= c.codetop + 8 ? 8 : c.uzp - c.codetop + 1;
  c.listtop = c.hcp;
  c.listh = c.uzp >= c.hcp + 8 ? 8 : c.uzp - c.hcp + 1;
  c.memorow = c.uzp - c.hcp > 5 ? c.hcp + 1 : c.uzp - 4;
  if (cw_on(c)) {
    c.rsp = c.uzp + 1;
    if (c.uzp >= c.cmp) return "UZP=,CMP= が異常です";
    c.rsh = c.cmp - c.rsp;
    if (c.rsh < 1) return "CMP=,RSP= が異常です";
  }
  return nullptr;
}

}  // namespace kob
