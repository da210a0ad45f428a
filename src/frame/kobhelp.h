// The logger's help: the help viewer in the full-screen layout over the hidden graphics layer.
#pragma once
#include <vector>

#include "frame/framectx.h"

namespace kob {

// Shows the page list (help_next / help_last / help_menu codes end its screens); the viewer's result.
int kob_help(framectx& k, const std::vector<int>& pages);
// The same for a menu page and its sub-pages (helpmenu).
int kob_helpmenu(framectx& k, int menupage, const std::vector<int>& subpages);

}  // namespace kob
