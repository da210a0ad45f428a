// The exports reached from F19 and from the command line ("kob --export adif -o FILE").
#pragma once
#include <optional>
#include <string_view>

#include "entry/kobctx.h"
#include "output/exportkind.h"

namespace kob {

// F19's choices after the five: the CSV asks its remarks-2 question, then the file is written
// beside the log; of the merged log of all stations when merged_as names this one.
void export_menu(kobctx& k, exportkind kind, std::optional<std::string_view> merged_as = std::nullopt);
// The export of the command line with the station's configuration and log found as the logger
// finds them; 0 when written, else 1 with the message on standard error.
int export_main(int argc, char** argv);
// "kob --check [FILE]": the electronic log (FILE, else the R2.1 export beside the log) checked by
// the JARL's rules; a finding a line and the verdict on standard output, 0 when it can be sent.
int check_main(int argc, char** argv);

}  // namespace kob
