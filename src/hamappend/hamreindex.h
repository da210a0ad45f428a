// CALL.NDX rebuilt from HAMLOG.DBS after the append (and on its own): the old index kept under a
// backup name, the new one written under a work name, checked by walking it, then renamed over.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace kob {

// Where a rebuild stands; a test stops the program at each.
enum class reindexstep { read, backedup, written, checked, renamed };

struct reindexresult {
  bool ok = false;
  uint32_t count = 0;   // records indexed
  std::string message;  // what the operator is told, Shift-JIS lines
};

// The backup name of the index beside it, an 8.3 name a DOS HAMLOG sharing the directory sees.
std::string ndx_backupname(const std::string& path);

// Rebuilds the index ndxname of the database dbsname (DOS names as the configuration gives them).
// HAMLOG.DBS is only read; a database whose records are cut short, an index whose layout cannot
// be read, or any failure leaves the old index as it was, and the message says so. newfrom: the
// first record the lookup must find through the new index (0: those the old index did not name).
reindexresult ham_reindex(const environment& env, std::string_view dbsname, std::string_view ndxname,
                          uint32_t newfrom, const std::function<void(reindexstep)>& at = nullptr);

// The other index files beside the rebuilt one (names ending in .NDX or .DX0 to .DX9) that the
// rebuild does not make, but for those given in keep (the code table's, which no append changes).
std::vector<std::string> ndx_others(const environment& env, std::string_view ndxname,
                                    const std::vector<std::string>& keep);
// The message naming them for a rebuild in HAMLOG, or an empty text.
std::string ndx_othersnote(const std::vector<std::string>& others);

}  // namespace kob
