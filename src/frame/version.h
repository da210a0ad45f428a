// The program's name, version and build date as the banners show them.
#pragma once

namespace kob {

inline constexpr const char* kob_version = "1.00";
inline constexpr const char* kob_banner =
    "ＫＯＢ Version 1.00  ハムログユーザーのためのコンテストロガー  (" __DATE__ ")";

}  // namespace kob
