// The logger's dialog windows: a window in drawing bank 0 with the dialog box colour.
#pragma once
#include <string_view>

#include "frame/framectx.h"

namespace kob {

void dialog_open(const framectx& k, int col, int row, int width, int height, std::string_view title);
void dialog_close(const framectx& k);

}  // namespace kob
