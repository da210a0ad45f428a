// The band map in the HAMLOG area (CTRL+F): the current page's band in frequency order on the
// area's rows while the operator goes on typing in the form, kept up to date from the idle work.
// The area's usual content comes first: the partial check while the call is typed (PCK=1) and the
// HAMLOG database's earlier QSOs with the page's call; the map comes back once the area is given
// back (the page written, cleared or switched, a call with no earlier QSOs left).
#pragma once
#include <cstdint>

namespace kob {

struct kobctx;

// Who shows in the area besides the map.
enum class areaholder { none, partial, hamlog };

struct bandarea {
  bool on = false;                      // the operator's choice
  areaholder holder = areaholder::none;
  // What the map on screen was drawn from; drawn false when the screen no longer shows it.
  struct look {
    uint64_t spots = 0;
    int band = 0;
    int64_t hz = 0;
    int logcount = 0;
    bool operator==(const look&) const = default;
  };
  look shown;
  bool drawn = false;
  uint64_t drawn_ms = 0;
};

// CTRL+F: the map into the area, or the area's usual content back (the lookup of the page's call
// again).
void bandarea_toggle(kobctx& k);
// Another content took the area (its holder), or the area was blanked and is free for the map.
void bandarea_hold(kobctx& k, areaholder h);
void bandarea_release(kobctx& k);
// The partial check left the area (the call field's edit ended): free again when it held it.
void bandarea_partial_done(kobctx& k);
// Something the marks depend on may have changed (a command of the entry loop ran, another
// station's record came).
void bandarea_changed(kobctx& k);
// From the idle work while the form waits for a key: drawn again when what it shows changed;
// new spots alone at most every bandarea_spot_ms, so a flooding node costs a bounded share.
inline constexpr uint64_t bandarea_spot_ms = 250;
void bandarea_idle(kobctx& k);
// Draws the map now on the area's rows.
void bandarea_show(kobctx& k);

}  // namespace kob
