// A contest-log line as a line of the CSV that today's HAMLOG imports.
#pragma once
#include <string>
#include <string_view>

#include "hamappend/hamconv.h"

namespace kob {

// Fifteen quoted fields (call/portable, "yy/mm/dd", "hh:mmJ", his RST, my RST, band text, mode,
// code, grid, QSL, name, QTH, remarks 1, remarks 2 by mode, "0") and "\n"; Shift-JIS as logged,
// each field without its padding, a double quote inside doubled.
std::string hamcsv_line(std::string_view logline, hamrm2 mode, std::string_view text);

}  // namespace kob
