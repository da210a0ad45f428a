// F18: the command interpreter as a child program, or the date and time commands of the clock.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "entry/kobctx.h"
#include "platform/childrun.h"

namespace kob {

// What F18 runs: after a click on the clock's date or time (mouse_index_date,
// mouse_index_time) that command, else
// COMSPEC when set, else the user's SHELL, else /bin/sh.
std::vector<std::string> shell_command(const environment& env, int clicked);
// Hands the terminal to the command and takes it back with the screen as it was; hooks takes
// the key waits' hooks out (false) and puts them back (true).
void shell(kobctx& k, childrunner& child, const std::function<void(bool on)>& hooks);

}  // namespace kob
