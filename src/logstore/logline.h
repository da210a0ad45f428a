// The 200-column record line of the log file, its display form and the date and time stamp.
#pragma once
#include <string>
#include <string_view>

#include "cfg/logrec.h"
#include "platform/devices.h"
#include "platform/machine.h"

namespace kob {

inline constexpr int logline_width = 200;   // columns of a record line
inline constexpr int logline_read = 201;    // a read takes the line and its newline
inline constexpr int logrec_bytes = 202;    // on disk the newline is CR LF

// Column and width of every part of the record line, in column order. field is a logfield,
// or -1 for a run of the fill character.
struct linepart {
  int col;
  int width;
  int field;
  char fill;
};
inline constexpr int lineparts = 24;
extern const linepart logline_layout[lineparts];

// The stored bytes of a field (logfield), blank-padded when the line is short; the contest
// numbers are their full 26 columns.
std::string linefield(std::string_view line, int field);

// Column of a field in the record line (the CSD character is at 146).
int logline_col(int field);
// The stored width of a field; the two contest numbers take mlen (MLN=).
int logfield_width(int field, int mlen);

// Fits the twenty fields of r in place to their widths and returns the 200 characters and "\n".
std::string logrec_toline(logrec& r, int mlen);
// Copies each field from its column to its width; a short line reads as blanks beyond its end.
void logrec_fromline(std::string_view line, logrec& r, int mlen);

// The one-line display form of record n for the log area and the worked-before list.
std::string logshow(int n, std::string_view line);

// Puts the date and time into fields 2 to 6: mode 0 only when the year is blank, 1 and 2 always;
// never for a record without a call.
void logstamp(int mode, logrec& r, const calendar& now);
// The same with the machine's calendar clock.
inline void logstamp(machine& m, int mode, logrec& r) { logstamp(mode, r, m.clk.now()); }

}  // namespace kob
