// kob --callhistory without a screen: the station's settings and log found as the logger finds
// them, the history written through a work file beside its name.
#include "logger/histwire.h"

#include <cstdio>
#include <string>
#include <vector>

#include "aids/callhist.h"
#include "entry/kobctx.h"
#include "logger/headless.h"
#include "output/outfile.h"
#include "platform/dospath.h"

namespace kob {
namespace {

constexpr const char* usage = "使い方: kob --callhistory [-o ファイル] [設定ファイル...]";
constexpr const char* default_name = "KOBHIST.CSV";

}  // namespace

int callhistory_main(int argc, char** argv) {
  std::string out;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--callhistory") continue;
    if (a == "-o" && i + 1 < argc) {
      out = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      to_stderr(usage);
      return 1;
    } else {
      rest.push_back(argv[i]);
    }
  }
  headless h;
  kobctx k(h.m);
  k.progpath = argv[0];
  try {
    headless_station(k, rest);
  } catch (const leaving&) {
    to_stderr(k.way.message.empty() ? "設定ファイルかログを読めません" : k.way.message);
    return 1;
  }
  if (out.empty()) out = k.cfg.chf != "#" && !k.cfg.chf.empty() ? k.cfg.chf : "";
  if (out.empty()) {
    std::string log = dos_resolve(h.m.env, k.cfg.hlt);
    size_t slash = log.rfind('/');
    out = (slash == std::string::npos ? std::string() : log.substr(0, slash + 1)) + default_name;
  }
  histwrite w = chf_fromlog(k.log, k.cfg);
  if (!w.ok()) {
    to_stderr(w.error);
    return 1;
  }
  outfile f;
  if (!f.create(h.m.env, out)) {
    to_stderr(out + " を作れません");
    return 1;
  }
  f.write(w.text, "コール履歴の書込失敗");
  if (const char* failed = f.close()) {
    to_stderr(failed);
    return 1;
  }
  std::fputs((dos_resolve(h.m.env, out) + "\n").c_str(), stdout);
  return 0;
}

}  // namespace kob
