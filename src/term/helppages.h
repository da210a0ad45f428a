// Every help page the two programs open, by name, and the table of them that the help check reads.
#pragma once

namespace kob {

namespace helpno {
inline constexpr int editkeys = 1;     // the line-editing keys: sub-page 1 of every field menu
inline constexpr int inputkeys = 2;    // the function keys of input mode
inline constexpr int cwkeys = 3;       // the function keys of CW input mode
inline constexpr int corrkeys = 4;     // the function keys of correction mode
inline constexpr int defaults = 11;    // the defaults and timer screen
inline constexpr int lists = 12;       // the scroll lists: correction list, multiplier list, city list
inline constexpr int hamappend = 13;   // the HAMLOG append question
inline constexpr int output_form = 14; // log output: the output choice
inline constexpr int printer = 15;     // log output: printer ready
inline constexpr int cwterminal = 16;  // CW terminal mode
inline constexpr int exit = 17;        // the program end question
inline constexpr int hamnote = 18;     // a note on the HAMLOG append
inline constexpr int rate = 19;        // the rate window
inline constexpr int bandmap = 21;     // the band map
// The field menus: the base and the field's number 0 to 19.
inline constexpr int fields = 20;
inline constexpr int entry_fields = 110, cw_fields = 210, corr_fields = 310;
inline constexpr int memo = 130, cw_memo = 230;  // the memo form in input mode and CW input mode
inline constexpr int longnumbers = 1405;  // log output: long contest numbers
inline constexpr int scope = 1406;        // log output: this station's log or the merged log
inline constexpr int email = 1499;        // log output: finishing and sending the electronic log
inline constexpr int ruled = 1501;        // log output: the ruled-line choice
inline constexpr int setup_start = 1601, setup_user = 1602, setup_contest = 1603, setup_crt = 1604,
                     setup_cw = 1605;     // kobsetup: its start and its four question groups

// A field's menu in input mode, or in CW input mode.
constexpr int field_menu(bool cw, int field) { return (cw ? cw_fields : entry_fields) + field; }
}  // namespace helpno

struct helprange {
  int first;
  int last;
  const char* what;
};
inline constexpr helprange help_pages[] = {
    {helpno::editkeys, helpno::editkeys, "line-editing keys (sub-page 1 of every field menu)"},
    {helpno::inputkeys, helpno::inputkeys, "function keys of input mode"},
    {helpno::cwkeys, helpno::cwkeys, "function keys of CW input mode"},
    {helpno::corrkeys, helpno::corrkeys, "function keys of correction mode"},
    {helpno::defaults, helpno::defaults, "defaults and timer screen, HELP in its form"},
    {helpno::lists, helpno::lists, "scroll lists: correction list, multiplier list, city list"},
    {helpno::hamappend, helpno::hamappend, "the HAMLOG append question"},
    {helpno::output_form, helpno::output_form, "log output: the output choice"},
    {helpno::printer, helpno::printer, "log output: printer ready"},
    {helpno::cwterminal, helpno::cwterminal, "CW terminal mode"},
    {helpno::exit, helpno::exit, "program end question"},
    {helpno::hamnote, helpno::hamnote, "a note on the HAMLOG append"},
    {helpno::rate, helpno::rate, "the rate window"},
    {helpno::bandmap, helpno::bandmap, "the band map"},
    {helpno::entry_fields, helpno::entry_fields + helpno::fields - 1, "entry fields in input mode"},
    {helpno::memo, helpno::memo, "memo form in input mode"},
    {helpno::cw_fields, helpno::cw_fields + helpno::fields - 1, "entry fields in CW input mode"},
    {helpno::cw_memo, helpno::cw_memo, "memo form in CW input mode"},
    {helpno::corr_fields, helpno::corr_fields + helpno::fields - 1, "fields in correction mode"},
    {helpno::longnumbers, helpno::longnumbers, "log output: long contest numbers"},
    {helpno::scope, helpno::scope, "log output: this station's log or the merged log of all stations"},
    {helpno::email, helpno::email, "log output: finishing and sending the electronic log"},
    {helpno::ruled, helpno::ruled, "log output: ruled-line choice"},
    {helpno::setup_start, helpno::setup_cw, "kobsetup: its start and its four question groups"},
};

}  // namespace kob
