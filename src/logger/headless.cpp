// Messages of a run without a screen, for the shell.
#include "logger/headless.h"

#include <cstdio>
#include <string>

#include "logger/cfgsetup.h"
#include "logstore/logfile.h"
#include "platform/sjis.h"

namespace kob {
namespace {

std::string for_shell(std::string_view sjis) {
  std::string plain;
  for (size_t i = 0; i < sjis.size(); ++i) {
    if (sjis[i] == '\x1b') {
      while (i < sjis.size() && !((sjis[i] >= 'A' && sjis[i] <= 'Z') || (sjis[i] >= 'a' && sjis[i] <= 'z'))) ++i;
      continue;
    }
    plain += sjis[i];
  }
  while (!plain.empty() && plain.back() == '\n') plain.pop_back();
  return sjis_to_utf8(plain) + "\n";
}

}  // namespace

void headless_station(kobctx& k, std::vector<char*>& args) {
  cfg_setup(k, static_cast<int>(args.size()), args.data(), k.pages);
  if (logstatus s = logreserve(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
  if (logstatus s = logreread(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
}

void headless_records(kobctx& k, std::vector<char*>& args, bool dupes, logimage& records) {
  cfg_setup(k, static_cast<int>(args.size()), args.data(), k.pages);
  if (dupes)
    if (logstatus s = logreserve(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
  // Without the dupetable the records are held to LSZ= all the same, as the logger's start holds them.
  int capacity = dupes ? k.log.capacity() : k.cfg.lsz;
  if (logstatus s = logimage_read(records, k.log, k.cfg, capacity); !s.ok()) fatal(k.way, s.error);
  if (dupes)
    if (logstatus s = logimage_load(k.log, k.cfg, records); !s.ok()) fatal(k.way, s.error);
}

void to_stderr(std::string_view sjis) { std::fputs(("kob: " + for_shell(sjis)).c_str(), stderr); }

void to_stdout(std::string_view sjis) { std::fputs(for_shell(sjis).c_str(), stdout); }

}  // namespace kob
