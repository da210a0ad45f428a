// Writers of user lists (text kind 0, binary kind 3) and EMS lists (plain and binary).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kob::stationfiles {

// One station of a list; texts are Shift-JIS.
struct liststation {
  std::string call, name, code, qth, rest;
};

// A text list: its title line, a few comment lines, then one "'" line per station.
std::string userlist_text(const std::string& title, const std::vector<liststation>& s);
// A binary list with its 93-byte header, sub-header and scrambled records.
std::string userlist_binary(const std::string& title, const std::vector<liststation>& s,
                            uint32_t seed = 0x1234567, uint32_t codebase = 0x10000);
// The 93-byte header of a binary source of kind 1, 2 or 3, without records.
std::string userlist_header(int kind, const std::string& title);
// A plain EMS list: the title line and 24-character records sorted by call.
std::string ems_plain(const std::string& title, std::vector<liststation> s);
// A binary EMS list: the 2176-byte header with its sums, records sorted by packed call.
std::string ems_binary(const std::string& title, std::vector<liststation> s, uint32_t version = 400);

}  // namespace kob::stationfiles
