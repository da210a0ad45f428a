// The frame's services as each subsystem's screens take them.
#include "logger/framelinks.h"

#include <memory>

#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/kobhelp.h"
#include "logger/exportwire.h"
#include "term/helpview.h"

namespace kob {
namespace {

// Wraps the frame's functions as callbacks in the link structures that the subsystem screens take.
// Each callback holds the context by reference, so the kobctx must outlive every link made from
// it.
constexpr int blank_keyset = 4;

// The frame's dialogs, the same for every subsystem's screens.
auto opener(kobctx& k) {
  return [&k](int col, int row, int w, int h, std::string_view title) { dialog_open(k, col, row, w, h, title); };
}
auto closer(kobctx& k) {
  return [&k] { dialog_close(k); };
}

}  // namespace

outlink frame_outlink(kobctx& k) {
  outlink l;
  l.dialog_open = opener(k);
  l.dialog_close = closer(k);
  l.fkey_set = [&k](int set) { fkey_set(k, set); };
  l.idle = [&k] { idle_service(k); };
  l.exports = [&k](exportkind kind, std::optional<std::string_view> merged_as) { export_menu(k, kind, merged_as); };
  // Copied when the link is made; without a network link the station keeps its default.
  if (k.net.link) l.station = k.net.link->settings().station;
  return l;
}

cityui frame_cityui(kobctx& k) {
  cityui ui;
  ui.open = opener(k);
  ui.close = closer(k);
  ui.idle = [&k] { idle_service(k); };
  ui.help = [&k](int page) { kob_help(k, {page, help_last}); };
  // Shared, so that copies of the callback restore the same saved key set. Blanking saves the
  // current set and the next call with false brings it back, so the calls have to come in pairs.
  auto before = std::make_shared<int16_t>(0);
  ui.keyline = [&k, before](bool blank) {
    if (blank) {
      *before = k.frame.keyset;
      fkey_set(k, blank_keyset);
    } else {
      fkey_set(k, *before);
    }
  };
  return ui;
}

hamlink frame_hamlink(kobctx& k) {
  hamlink l;
  l.dialog_open = opener(k);
  l.dialog_close = closer(k);
  return l;
}

}  // namespace kob
