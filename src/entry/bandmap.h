// The band map screen (CTRL+B): the cluster's spots of the current page's band, one picked with
// the arrows and taken with RETURN onto the page and, with the rig link, to the radio.
#pragma once
#include <cstdint>
#include <functional>

#include "cluster/bandmap.h"

namespace kob {

struct kobctx;

// What the log makes of a spot: a dupe on its band; a new multiplier on it by the call where the
// rules take it from the call, else by the number the call history knows for the call (a call
// it does not know is left unmarked).
spotmark bandmap_mark(const kobctx& k, const spotentry& e);
void bandmap_screen(kobctx& k, const std::function<void()>& help);
// A row's colour: the picked one reversed, a dupe blue, a new multiplier red.
uint8_t bandmap_attr(const bandmaprow& r);
inline constexpr const char* bandmap_nospots = "このバンドのスポットはありません。";

}  // namespace kob
