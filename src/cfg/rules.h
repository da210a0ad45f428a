// The contest's rules beyond the point tables: the valid exchanges, the period and the categories.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob {

// The built-in code lists of the JARL by length: 2 prefectures, 3 Hokkaido sub-prefectures,
// 4 cities, 5 counties, 6 wards (codelist.cpp).
using codelists = std::array<std::string_view, 5>;
extern const codelists builtin_codes;

// The lists MLT= names, joined by "+" ("PREF+JCC"); "@NAME" is a list file beside KOB.CFG. After a
// "/" the prefecture numbers the city and county codes must begin with ("JCC+JCG/40,41,42").
enum multlistkind : unsigned {
  // The JARL joined Okinotorishima (49) and Minamitorishima (50) to Ogasawara (48) in 2015.
  ml_pref = 1,   // PREF: the prefecture numbers 02 to 48 and Hokkaido's districts 101 to 114
  ml_ken = 2,    // KEN: the prefecture numbers 01 to 48, Hokkaido as one
  ml_jcc = 4,    // JCC: cities (4 digits, a city with wards too) and wards (6 digits)
  ml_jcg = 8,    // JCG: counties (5 digits)
  ml_area = 16,  // AREA: the call areas 0 to 9
  ml_file = 32,  // @NAME: the multipliers of a file, one a line
};

struct exchrules {
  std::string mlt = "#";            // MLT= as written; "#" no list
  unsigned kinds = 0;               // multlistkind bits; 0: numbers checked by class and width only
  std::string listfile;             // the file of "@NAME"
  std::vector<std::string> areas;   // JCC and JCG codes only of these prefectures; empty: all
  std::vector<std::string> listed;  // its multipliers, sorted
  std::string suffixes;             // SUF=: one of these letters must follow the multiplier
  std::string shape;                // NSH=: patterns such as "99A,999A" (9 digit, A letter, ? any)
  int16_t guess = 0;                // MLG=1: the data's maintainers guessed the list
  int16_t ivp = 0;                  // IVP=1: a contact with an invalid exchange keeps its points
};

// Minutes of Japan Standard Time since 2000-01-01 00:00; the end minute is outside.
struct periodpart {
  int64_t start = 0, end = 0;
};

struct category {
  std::string code;  // as the electronic log and Cabrillo name the entry
  std::string name;
};

struct contestrules {
  exchrules exch;
  std::string prd;                   // PRD= as written
  std::vector<periodpart> period;    // the parts in order; empty: no period set
  std::vector<category> categories;  // CTG= lines in order
};

// What a received number comes to: valid, or why not in the operator's words (Shift-JIS).
struct exchverdict {
  bool ok = true;
  std::string why;
  bool period = false;  // refused for its time, not its number
};

// MLT= value: false (and no list) when a word names no list.
bool rules_setmlt(exchrules& r, std::string_view word);
// PRD= value "YYYYMMDDhhmm-YYYYMMDDhhmm", parts joined by ","; false (and no period) when unreadable.
bool rules_setprd(contestrules& r, std::string_view word);
// CTG= value "CODE:name": one more category.
void rules_addctg(contestrules& r, std::string_view word);

// A number is checked beyond its class and width: a list, a suffix or a shape is set.
bool exch_checked(const exchrules& r);
// Every multiplier the lists of MLT= name, sorted; empty without a list.
std::vector<std::string> exch_multipliers(const exchrules& r);
// The words of the lists for messages: "都府県支庁番号", "市郡区番号".
std::string exch_listname(const exchrules& r);
// The received number of a contact against the rules; an empty number is left to CCC=.
exchverdict exch_check(const exchrules& r, std::string_view rcvd);

// A contest contact by the rules: its time inside the period (minute from jst_fields), then its
// received number; the first refusal.
exchverdict contact_check(const contestrules& r, std::string_view rcvd, int64_t minute);

// JST minutes of a date and time; -1 when the date is not one.
int64_t jst_minutes(int year, int month, int day, int hour, int minute);
// The date and time of JST minutes.
struct jststamp {
  int year, month, day, hour, minute;
};
jststamp jst_stamp(int64_t minute);
// The record's two-digit year, month, day, hour and minute fields; -1 when not all are digits.
int64_t jst_fields(std::string_view yy, std::string_view mo, std::string_view dd, std::string_view hh,
                   std::string_view mi);
// Where a minute stands to the period.
enum class periodplace { none, before, inside, between, after };
periodplace period_place(const contestrules& r, int64_t minute);
// The contact counts by the period: no period set, or the minute inside a part.
inline bool period_holds(const contestrules& r, int64_t minute) {
  periodplace p = period_place(r, minute);
  return p == periodplace::none || p == periodplace::inside;
}
// The title row's words at that minute, at most 10 columns: "残り 3:25" in a part, "開始 21:00" (or
// "開始 04/25" a day or more ahead) before a part, "終了" after the last; empty without a period.
std::string period_text(const contestrules& r, int64_t minute);

}  // namespace kob
