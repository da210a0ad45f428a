// The electronic log: the summary sheet in tags with the score per band, then one line per
// scoring contact.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "output/logrun.h"

namespace kob {

inline constexpr const char* msg_email = "E-mail形式ファイルの出力に失敗しました";
inline constexpr const char* msg_email_tag = "E-mail形式ファイルの出力に失敗しました(logmakefprintf)";
inline constexpr const char* msg_email_pts = "E-mail形式ファイルの出力に失敗しました(pts)";
inline constexpr const char* msg_email_total = "E-mail形式ファイルの出力に失敗しました(total)";

// The call of CAL= in ASCII: full-width forms of ASCII characters become those characters.
std::string email_call(std::string_view cal);
// A line of the summary: the format as it stands without a value, nothing for an empty value,
// else the format with the value in place of its "%s".
void tagline(logrun& run, std::string_view format, std::optional<std::string_view> value);
// The log-sheet line of work entry i (from 0), blanks kept.
std::string email_line(const logrun& run, int i);
void emaillog(logrun& run);

}  // namespace kob
