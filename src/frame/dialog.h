// The logger's dialog windows: a window in drawing bank 0 with the dialog box colour.
#pragma once
#include <string_view>

#include "frame/kobctx.h"

namespace kob {

void dialog_open(kobctx& k, int col, int row, int width, int height, std::string_view title);
void dialog_close(kobctx& k);

}  // namespace kob
