// The rig link started, followed and noted for the entry loop.
#include "entry/rigrun.h"

#include <fcntl.h>

#include <cstdio>

#include "entry/kobctx.h"
#include "output/exportqso.h"
#include "platform/dospath.h"
#include "platform/fileio.h"
#include "rig/hamlibcalls.h"
#include "rig/rigmap.h"
#include "rig/rigptt.h"
#include "rig/rigserial.h"
#include "term/conout.h"

namespace kob {

bool rig_start(kobctx& k) {
  auto setting = k.m.env.get("KOB_RIG");
  if (!setting || setting->empty()) return true;
  conprintf(k.m, "KOB_RIG=\e[36m%s\e[m リグ制御。", setting->c_str());
  std::optional<rigspec> spec = rigspec_parse(*setting);
  if (!spec) {
    k.m.con.write("\n    設定不正。リグ制御を使いません。\n");
    return false;
  }
  if (std::string why; !hamlib_load(why)) {
    conprintf(k.m, "\n    Hamlib がありません (%s)。リグ制御を使いません。\n", why.c_str());
    return false;
  }
  k.rig.link = std::make_unique<riglink>(*spec);
  // A change of the radio wakes the key wait at once instead of at the next second.
  k.rig.wake = wakeup_source(k.m.wake, k.m.wake.add_fd(k.rig.link->wakefd()));
  // KOB_SERIAL=rig: the CW link's serial line is the radio's own keyer.
  if (k.m.env.get("KOB_SERIAL").value_or("") == "rig") {
    k.cw.dev.serial = [&k] { return std::unique_ptr<serialdev>(std::make_unique<rigserial>(*k.rig.link)); };
    k.cw.dev.serial_notice.clear();
  }
  // KOB_PTT=rig: the transmitter is switched by the radio's own PTT.
  if (ptt_parse(k.m.env.get("KOB_PTT").value_or("")).how == pttsetting::kind::rig)
    k.cw.dev.ptt = [&k] { return std::unique_ptr<keyline>(std::make_unique<rigptt>(*k.rig.link)); };
  k.m.con.write("\n");
  return true;
}

void rig_idle(kobctx& k) {
  if (!k.rig.link) return;
  k.rig.link->drain();
  rig_follow(k, k.rig.follow, k.rig.link->status());
}

void rig_note_commit(kobctx& k, int n, const logrec& r) {
  if (!k.rig.link) return;
  rigstatus st = k.rig.link->status();
  // Only a band the radio gave: a typed band says the contact was not on the radio's frequency.
  if (!st.up || rigband_text(st.hz) != r.get(f_freq).substr(0, 4)) return;
  std::string path = khz_sidefile(dos_resolve(k.m.env, k.cfg.hlt));
  char line[96];
  std::snprintf(line, sizeof line, "%d %-6.6s %.2s%.2s%.2s %.2s%.2s %.3f\r\n", n,
                std::string(r.get(f_call)).c_str(), std::string(r.get(f_year)).c_str(),
                std::string(r.get(f_month)).c_str(), std::string(r.get(f_day)).c_str(),
                std::string(r.get(f_hour)).c_str(), std::string(r.get(f_minute)).c_str(),
                static_cast<double>(st.hz) / 1000.0);
  filefd f = file_open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (f.ok()) write_all(f.get(), line);
}

}  // namespace kob
