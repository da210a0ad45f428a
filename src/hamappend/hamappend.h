// The HAMLOG append: the question on F20 and the move of the contest log into HAMLOG's database.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "hamappend/hamconv.h"
#include "hamappend/hamdb.h"
#include "logstore/logstore.h"
#include "platform/machine.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

// What the program frame lends the append: its dialog windows.
struct hamlink {
  std::function<void(int col, int row, int width, int height, std::string_view title)> dialog_open;
  std::function<void()> dialog_close;
  roomquery room = file_room;  // the free space checked before the copies are made
};

// Appends every record of the log not marked deleted; every failure ends the run through fatal,
// so a return (0) is a success. Paths are DOS names as the configuration gives them. copies, when
// given, tells whether the files were copied before the first write (not for an all-deleted log).
int hamlog_append(term& t, const cfgdata& c, wayout& out, const hamlink& l, hamrm2 mode,
                  std::string_view dbs, std::string_view dbr, std::string_view logname,
                  std::string_view text, bool* copies = nullptr);

// The remarks-2 question (contest data, blank, or a typed text) under title, its first choice
// the text first; false when the operator cancelled.
bool hamrm2_ask(term& t, const cfgdata& c, const hamlink& l, std::string_view title, std::string_view first,
                hamrm2& mode, std::string& text);

// F20: the question; after an append the run ends with the message to rebuild HAMLOG's indexes.
void hamlog_menu(term& t, const cfgdata& c, const logstore& log, wayout& out, const hamlink& l);

}  // namespace kob
