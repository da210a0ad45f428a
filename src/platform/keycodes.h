// The one space of key codes that the key waits and the line editor give the screens, as one int:
//   1 to 255   a console byte (key::); FS (28) comes before the letter of a special key (fskey::)
//   key::past  the line editor's own code: typed past the last position of the field
//   others     what the logger's mouse hook makes of a click (frame/mousecodes.h): negative codes
//              and code_mode430
#pragma once

namespace kob {

// Console bytes the screens test for.
namespace key {
inline constexpr int ctrl_b = 2;  // the logger: the band map
inline constexpr int ctrl_c = 3;  // also STOP
inline constexpr int ctrl_f = 6;  // the logger: the band map in the HAMLOG area
inline constexpr int bs = 8;
inline constexpr int tab = 9;
inline constexpr int down = 10;
inline constexpr int up = 11;
inline constexpr int right = 12;
inline constexpr int ret = 13;
inline constexpr int left = 14;
inline constexpr int ctrl_p = 16;  // the logger: partial and super check off and on
inline constexpr int ctrl_r = 18;  // the logger: the rate window
inline constexpr int ctrl_t = 20;
inline constexpr int ctrl_u = 21;
inline constexpr int ctrl_y = 25;
inline constexpr int esc = 27;
inline constexpr int fs = 28;  // first byte of a special key with the program's key table
inline constexpr int past = 32;  // the line editor: typed past the last position
}  // namespace key

// The letter after FS of a special key while the program's key table is installed.
namespace fskey {
// F1 to F20 ("a" to "t"); F11 to F20 are SHIFT+F1 to SHIFT+F10.
constexpr int f(int n) { return 'a' + n - 1; }
inline constexpr int first_f = f(1), last_f = f(20);
inline constexpr int home = 'C';  // HOME/CLR
inline constexpr int del = 'D';
inline constexpr int help = 'H';
inline constexpr int ins = 'I';
inline constexpr int rolldown = 'S';
inline constexpr int rollup = 'U';
inline constexpr int shifthome = 'X';
}  // namespace fskey

}  // namespace kob
