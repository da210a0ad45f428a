// kob --hamlog-reindex [configuration files]: CALL.NDX rebuilt from HAMLOG.DBS for a script.
#include "logger/reindexwire.h"

#include <cstring>
#include <vector>

#include "entry/kobctx.h"
#include "hamappend/hamreindex.h"
#include "logger/cfgsetup.h"
#include "logger/headless.h"

namespace kob {
namespace {

constexpr const char* reindex_flag = "--hamlog-reindex";

}  // namespace

int reindex_main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], reindex_flag) == 0) continue;
    if (argv[i][0] == '-' && argv[i][1] == '-') {
      to_stderr("使い方: kob --hamlog-reindex [設定ファイル...]");
      return 1;
    }
    rest.push_back(argv[i]);
  }
  headless h;
  kobctx k(h.m);
  k.progpath = argv[0];
  try {
    cfg_setup(k, static_cast<int>(rest.size()), rest.data(), k.pages);
  } catch (const leaving&) {
    to_stderr(k.way.message.empty() ? "設定ファイルを読めません" : k.way.message);
    return 1;
  }
  reindexresult r = ham_reindex(h.m.env, k.cfg.has, k.cfg.han, 0);
  std::string others = ndx_othersnote(ndx_others(h.m.env, k.cfg.han, {k.cfg.cdn, k.cfg.fhn}));
  if (!r.ok) {
    to_stderr(r.message + (others.empty() ? "" : "\n" + others));
    return 1;
  }
  to_stdout(r.message + (others.empty() ? "" : "\n" + others));
  return 0;
}

}  // namespace kob
