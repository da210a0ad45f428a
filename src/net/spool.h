// The records not yet taken by the broker, in a file beside the log: each is synced there before
// it is sent, and leaves only when the broker has acknowledged it, so a broker away or a restart
// loses nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "net/netline.h"

namespace kob {

class netspool {
 public:
  struct entry {
    netline rec;
    int mid = 0;        // the message id of its last sending; 0 before one
    bool acked = false;
  };

  explicit netspool(std::string path) : path_(std::move(path)) {}
  // What the file holds from an earlier run; false when it exists but cannot be read. Lines cut
  // short by a crash are skipped (bad counts them).
  bool load();
  int bad() const { return bad_; }
  // Appends one record, synced; false when the file does not take it (it stays in memory and
  // goes out all the same while the program runs).
  bool add(const netline& r);
  // The broker has taken message mid: entries acknowledged from the front leave the file.
  // False when rewriting the file failed (they leave again at the next acknowledgement).
  bool ack(int mid);
  std::deque<entry>& entries() { return q_; }
  const std::deque<entry>& entries() const { return q_; }
  const std::string& path() const { return path_; }

 private:
  bool rewrite();
  std::string path_;
  std::deque<entry> q_;
  int bad_ = 0;
};

}  // namespace kob
