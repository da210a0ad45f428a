// The dupe check list and the multiplier check list, with their prefaces and printed page heads.
#pragma once
#include <string>

#include "output/logrun.h"

namespace kob {

enum class checkkind { dupe, mult };

inline constexpr const char* msg_dupelist_open = "重複チェックリストオープンエラー (logmake)";
inline constexpr const char* msg_dupelist_write = "重複チェックリストファィル書込エラー (logmake)";
inline constexpr const char* msg_multlist_open = "重複マルチチェックリストオープンエラー (logmake)";
inline constexpr const char* msg_multlist_write = "重複マルチチェックリストファィル書込エラー (logmake)";

// The line of work entry i (from 1), without its newline.
std::string checklist_line(const logrun& run, int i);
// out_text with the page head of the list in front when a printed page begins.
void checklist_put(logrun& run, checkkind kind, std::string_view text, const char* message);
// The list in the order the last pass left: to its file (JAC=, JAM=) or the printer.
void checklist(logrun& run, checkkind kind);
std::string checklist_preface(checkkind kind);

}  // namespace kob
