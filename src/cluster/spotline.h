// One line from a DX cluster node: a spot ("DX de ...") read into its parts, any other line made
// safe to show, and a spot line that does not hold together refused with its reason.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kob {

inline constexpr size_t spot_linemax = 160;    // a spot line is about 80 columns; more is damage
inline constexpr size_t spot_callmax = 15;     // "JA1ABC/3/QRP" and the like, as the nodes cap them
inline constexpr size_t spot_commentmax = 30;  // the comment column of the classic layout
inline constexpr int spot_notime = -1;

struct spot {
  std::string call;     // upper case, letters, digits and "/"
  int64_t hz = 0;       // on an amateur band of the log
  std::string spotter;  // the node's name of the spotter, "-#" of a skimmer kept
  std::string comment;  // printable ASCII, blanks squeezed, at most spot_commentmax
  int utcmin = spot_notime;  // the spot's time of day in UTC minutes, or none given
};

// Why a line that begins as a spot was refused.
enum class spotbad { columns, band, control, overlong };
inline constexpr size_t spotbad_count = 4;

enum class linekind { spot, text, bad };

struct spotread {
  linekind kind = linekind::text;
  spot s;                            // for a spot
  spotbad why = spotbad::columns;    // for a bad line
};

// One line as the node sent it, without its line end (a trailing CR and BEL are taken off here).
spotread spot_read(std::string_view line);

// A line that is not a spot as the cluster window shows it: printable ASCII, other bytes as ".",
// tabs as one blank, cut to width bytes.
std::string cluster_textline(std::string_view line, size_t width);

// The spot's frequency in kHz with one decimal, as the nodes write it ("7012.0").
std::string spot_khztext(int64_t hz);

// The refused lines of each reason, for the cluster window's heading.
struct spotcounts {
  std::array<uint64_t, spotbad_count> bad{};
  uint64_t spots = 0, texts = 0;
  void count(const spotread& r);
  uint64_t badall() const;
};

}  // namespace kob
