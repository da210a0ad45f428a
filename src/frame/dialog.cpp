// The logger's dialog windows: windows go into drawing bank 0, the screens draw on in bank 1.
#include "frame/dialog.h"

#include "term/windows.h"

namespace kob {

void dialog_open(const framectx& k, int col, int row, int width, int height, std::string_view title) {
  k.m.gr.select(0, -1);
  win_open(k.t, col, row, width, height, win_dialog_colour, title);
  k.m.gr.select(1, -1);
}

void dialog_close(const framectx& k) {
  k.m.gr.select(0, -1);
  win_close(k.t);
  k.m.gr.select(1, -1);
}

}  // namespace kob
