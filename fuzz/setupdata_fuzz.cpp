// Fuzz target: the definition stream (a KOBSETUP.DAT or kobsetup's own file) on any contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/setupdata.h"
#include "setup/setuptemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  kob::setupsource span = kob::setupdata_locate_bytes(file);
  if (span.start > span.end || span.end > size) __builtin_trap();
  for (std::string_view bytes : {file, file.substr(span.start, span.end - span.start)}) {
    kob::setupstream s = kob::setupdata_parse(bytes);
    for (const auto& l : s.lines)
      if (l.size() > static_cast<size_t>(kob::setupline_max)) __builtin_trap();
    kob::setuptemplate tpl = kob::setup_template("2003-01-04");
    const kob::setuptemplate fresh = tpl;
    std::string comments, echo;
    for (const auto& name : kob::contest_names(s)) kob::contest_load(s, name, tpl, comments, echo);
    // A loaded line fits its 80-byte slot (the template's own lines are UTF-8 in this build).
    for (size_t i = 0; i < tpl.lines.size(); ++i)
      if (tpl.lines[i].text != fresh.lines[i].text && tpl.lines[i].text.size() > size_t(kob::tpl_text_max))
        __builtin_trap();
    for (const auto& name : kob::convtable_names(s)) kob::convtable_lines(s, name);
    kob::setup_cfglines(tpl, comments);
  }
  return 0;
}
