// The KOB.CFG template of kobsetup: its lines with the fixed marks, and the operations on keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kob {

// One line of the template. On disk a slot was 80 bytes: the marker byte ("*" fixed, blank not)
// and at most 79 bytes of text.
inline constexpr int tpl_text_max = 79;
// The header: an empty line, the framed banner (three lines) and an empty line.
inline constexpr int tpl_header_lines = 5;

struct tplline {
  bool fixed = false;  // set by a question: later questions on the key are skipped
  std::string text;    // a comment (begins with a blank), a section ("[USER-SET] ---") or "KEY=value"
};

struct setuptemplate {
  std::vector<tplline> lines;
};

// The whole commented template with its initial values; the banner names the build date.
setuptemplate setup_template(std::string_view builddate);

// A key line: its fourth character is "=" and it is neither a comment nor a section.
bool tpl_iskey(std::string_view text);
// The first key line of that key (the first four characters compared), or -1.
int setup_find(const setuptemplate& tpl, std::string_view key);
// The value of the key's line (empty when the key is missing) and whether it is fixed.
std::string setup_value(const setuptemplate& tpl, std::string_view key);
bool setup_isfixed(const setuptemplate& tpl, std::string_view key);
// "KEY=value" with trailing blanks removed replaces the key's line and fixes it, unless the key is
// missing or already fixed. Returns the stored line, or empty when nothing was stored.
std::string setup_set(setuptemplate& tpl, std::string_view line);
// The same without fixing and without looking at the marker (definitions and files read). A CTG=
// line (one category of entry each) goes after the last one unless that one is still empty.
std::string setup_load(setuptemplate& tpl, std::string_view line);
// The contest rule keys back to none (MLT=, SUF=, NSH=, PRD=, CTG= "#"; MLG=, IVP= 0), one CTG= line.
void setup_clearrules(setuptemplate& tpl);

// One category of entry of the CTG= lines: its code and its name.
struct tplcategory {
  std::string code, name;
};
// The categories the CTG= lines list, in order; none for "#" or an empty code.
std::vector<tplcategory> setup_categories(const setuptemplate& tpl);
// Takes the key's line out with the comment lines just above it: a key that only some contests
// have is not written as an empty line for the others.
void setup_drop(setuptemplate& tpl, std::string_view key);

// The lines KOB.CFG holds: the header, the contest's comments followed by a line of five blanks,
// then every further template line; each without its marker, and a line shorter than five
// characters with a blank in front (so "RMK=" is no key line for the logger).
std::vector<std::string> setup_cfglines(const setuptemplate& tpl, std::string_view comments);

}  // namespace kob

namespace kob {

// Before writing: the list keys UZ1= to UZ0=, EMT=, RSF= and CNV= left empty become "#" (no list,
// no CW log, no table), so the logger never takes an empty name for a file.
void setup_closelists(setuptemplate& tpl);

}  // namespace kob
