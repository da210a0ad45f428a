// The JARL log sheets: per band, numbered sheets of 50 rows with thin rules and subtotal boxes.
#pragma once
#include <string>

#include "output/logrun.h"

namespace kob {

inline constexpr int sheet_rows = 50;
inline constexpr const char* msg_sheet_row = "ＪＡＲＬログファィル書込エラー (logpagemake)";
inline constexpr const char* msg_sheet_head = "ファィル書込みエラー (JARL LOG, logpagemake)";
inline constexpr const char* msg_sheet_compact = "ファィル書込みエラー (ret5458)";

// The sheets of band code b (1 to 16); a band without contacts makes none.
void logpagemake(logrun& run, int b);
// The foot of a sheet with its subtotals, and the end of the sheet.
void pagefoot(logrun& run, int qsorows, int mults, int points);

// The lines of a sheet, each with its newline where the sheet has one.
std::string sheet_heading(const cfgdata& cfg, int band, int sheet, int sheets);
std::string sheet_head();
std::string sheet_row(const logrun& run, int i);
std::string sheet_emptyrow();
std::string sheet_thinrule();

}  // namespace kob
