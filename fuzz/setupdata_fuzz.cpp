// Fuzz target: the definition stream (a KOBSETUP.DAT or kobsetup's own file) on any contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setupdata.h"
#include "setup/setuptemplate.h"

namespace {

// The template every input starts from, made once, and its first line of each key.
const kob::setuptemplate& fresh_template() {
  static const kob::setuptemplate tpl = kob::setup_template("2003-01-04");
  return tpl;
}
const std::map<std::string, std::string>& fresh_keylines() {
  static const std::map<std::string, std::string> lines = [] {
    std::map<std::string, std::string> m;
    for (const kob::tplline& l : fresh_template().lines)
      if (kob::tpl_iskey(l.text)) m.emplace(l.text.substr(0, 4), l.text);
    return m;
  }();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  kob::setupsource span = kob::setupdata_locate_bytes(file);
  if (span.start > span.end || span.end > size) __builtin_trap();
  // The whole file, and the stream its trailer points at when that is less than the whole.
  std::vector<std::string_view> streams{file};
  if (span.start != 0 || span.end != size) streams.push_back(file.substr(span.start, span.end - span.start));
  for (std::string_view bytes : streams) {
    kob::setupstream s = kob::setupdata_parse(bytes);
    for (const auto& l : s.lines)
      if (l.size() > static_cast<size_t>(kob::setupline_max)) __builtin_trap();
    kob::setuptemplate tpl = fresh_template();
    std::string comments, echo;
    // The first few definitions: each further one takes the same path at the cost of a whole scan.
    std::vector<std::string> names = kob::contest_names(s);
    names.resize(std::min<size_t>(names.size(), 4));
    for (const auto& name : names) kob::contest_load(s, name, tpl, comments, echo);
    // A loaded line fits its 80-byte slot. Only key lines are loaded, and a load may take lines
    // out (the lines of a list), so each is compared with the fresh template's line of its key;
    // the template's own lines are UTF-8 in this build and may be longer.
    for (const kob::tplline& l : tpl.lines) {
      if (!kob::tpl_iskey(l.text)) continue;
      auto fresh = fresh_keylines().find(l.text.substr(0, 4));
      if (fresh != fresh_keylines().end() && fresh->second == l.text) continue;
      if (l.text.size() > size_t(kob::tpl_text_max)) __builtin_trap();
    }
    for (const auto& name : kob::convtable_names(s)) kob::convtable_lines(s, name);
    kob::setup_cfglines(tpl, comments);
  }
  return 0;
}
