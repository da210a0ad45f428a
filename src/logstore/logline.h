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
// The part of a field (logfield); width 0 for one the line does not hold.
const linepart& logline_part(int field);

// The stored bytes of a field (logfield), blank-padded when the line is short; the contest
// numbers are their full 26 columns. A line end or NUL ends a field's bytes, as the C strings of
// the record did.
std::string linefield(std::string_view line, int field);
// The same without the blanks at either end, as a view into the line: for a reader of every
// record (an export), without a copy of each field.
std::string_view linefield_text(std::string_view line, int field);

// One record line read field by field as linefield_text reads it, the line looked at once: where
// all its columns stand, without a NUL or line end among them (every record the logger wrote),
// a field is its columns as they are.
class linefields {
 public:
  explicit linefields(std::string_view line);
  std::string_view text(int field) const;
  // The field's stored bytes as linefield gives them; for a line that is not whole, a copy that
  // lasts until the next call.
  std::string_view columns(int field) const;

 private:
  std::string_view line_;
  bool whole_;
  mutable std::string spare_;
};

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
