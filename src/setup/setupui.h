// kobsetup's screen routines: the message box, notices, choice lists, text and file questions.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "setup/setupstate.h"

namespace kob {

// Answers of msgbox.
namespace answer {
inline constexpr int ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7;
}  // namespace answer

// The button rows of msgbox by kind (low byte); the high byte of kind picks the default button.
inline constexpr int msgbox_ok = 0, msgbox_okcancel = 1, msgbox_abortretry = 2, msgbox_yesnocancel = 3,
                     msgbox_yesno = 4, msgbox_retrycancel = 5;

// A framed box from row 6, six rows high, centred; the letter of a button (either case) or RETURN
// on the default one answers; ← and → move the default. CTRL+C ends the run.
int msgbox(setupstate& s, std::string_view text, std::string_view title, int kind);
// The text framed on rows 9 to 11 for that many display frames; the screen under it comes back.
void setup_notice(setupstate& s, std::string_view text, uint8_t frameattr, uint8_t textattr, int frames);
inline constexpr int notice_frames = 60;  // about a second

// Writes console text (Shift-JIS, escape sequences) where the console stands.
void setup_say(setupstate& s, std::string_view text);
// Stores the line with setup_set and echoes it in green; with setup_load and plain.
void setup_store(setupstate& s, std::string_view line);
void setup_put(setupstate& s, std::string_view line);

// The item a choice list starts on for the key's current value, held to the n items.
int choice_start(const setuptemplate& tpl, std::string_view key, int n);
// A vertical list of items under a frame with the key label and the title; 0 for a fixed key.
// ↑ ↓ and RETURN choose, 0..9 (also ﾜﾇﾌｱｳｴｵﾔﾕﾖ) and a..u pick items 0..30; HELP shows the help
// page; CTRL+C ends the run.
int setup_choice(setupstate& s, std::string_view key, const std::vector<std::string>& items,
                 std::string_view title, std::string_view label, int helppage);
// The same list for no key, starting on item start; a list longer than the screen scrolls. With
// escapable ESC leaves it and gives -1; otherwise ESC is no answer, as in the other lists.
int setup_list(setupstate& s, const std::vector<std::string>& items, int start, std::string_view title,
               std::string_view label, int helppage, bool escapable);
// Edits the key's value (class: the line editor's; negative for capitals) and stores it with
// setup_set; skipped for a fixed key. blankrule: blanks trimmed, inner blanks become "_".
void setup_text(setupstate& s, std::string_view key, int cls, int width, std::string_view title,
                bool blankrule, int helppage);
// The blank rule on a text; true when a blank had to become "_".
bool blank_rule(std::string& text);
// Asks for an existing file unless the key names one already (or is fixed): "#" or empty leaves
// the list unused, ESC empties it.
void setup_file(setupstate& s, std::string_view key, std::string_view title, int helppage);
// Stores the key with the program's directory and the file name.
void setup_path(setupstate& s, std::string_view key, std::string_view file);
// The registered contests in six columns under " %d種類の登録コンテストから選択"; 0 is "その他".
int setup_contestlist(setupstate& s, const std::vector<std::string>& names, int helppage);
// The label characters of the contest list: 0..9, A..Z, ｱ..ﾛ.
std::string contest_labels();

}  // namespace kob
