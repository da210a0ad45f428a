// What the program frame lends the output screens: its dialogs, key line and idle work. The
// start-up wiring fills it; tests fill it with their own.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "output/exportkind.h"

namespace kob {

struct outlink {
  std::function<void(int col, int row, int width, int height, std::string_view title)> dialog_open;
  std::function<void()> dialog_close;
  std::function<void(int set)> fkey_set;
  // The idle service, run while a list waits for a key.
  std::function<void()> idle;
  // An export chosen after the log's own five choices, of the merged log of all stations when
  // merged_as names this one; the wiring asks what it needs and writes it.
  std::function<void(exportkind kind, std::optional<std::string_view> merged_as)> exports;
  // This logger's station name in a multi-operator entry (empty when it runs alone): the name its
  // own records carry in the merged log of all stations.
  std::string station;
};

}  // namespace kob
