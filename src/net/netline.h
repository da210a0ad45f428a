// One record as the stations of a multi-operator entry share it: the station's name, the record's
// number in that station's log and its 200 columns; on the broker's topics, in the spool of what
// is not yet sent and in the side file of what the other stations sent.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob {

inline constexpr int net_line_cols = 200;   // the record line without its CR LF
inline constexpr int net_payload_size = 202;
inline constexpr int net_name_max = 16;     // station and contest names
inline constexpr int net_recno_max = 65535;

struct netline {
  std::string station;
  int recno = 0;
  std::string line;  // 200 columns; empty: the record is gone (numbers past the end of a pack)
  bool operator==(const netline&) const = default;
};

// A station or contest name: 1 to 16 letters, digits, "-" or "_" (so it is one topic level
// and one word of the files).
bool net_name_ok(std::string_view name);

// The topic of one record: "kob/<contest>/<station>/<record>", and what the topics of a contest
// start with.
std::string net_topic(std::string_view contest, std::string_view station, int recno);
std::string net_topic_prefix(std::string_view contest);
// A message of the contest: its topic and payload (the 202-byte record line with CR LF, or
// nothing for a record that is gone). nullopt when either is not one this program sends.
std::optional<netline> net_message_parse(std::string_view prefix, std::string_view topic,
                                         std::string_view payload);
// The payload of a record: its 200 columns and CR LF, or nothing.
std::string net_payload(const netline& r);

// One line of the spool or the side file: "<station> <record>[ <200 columns>]" and CR LF.
std::string net_fileline(const netline& r);
// The lines of a spool or side file, in order. Lines that are not whole records (the end of a
// line cut short by a crash, a damaged file) are skipped and counted in bad.
struct netfile {
  std::vector<netline> lines;
  int bad = 0;
};
netfile net_fileparse(std::string_view bytes);

}  // namespace kob
