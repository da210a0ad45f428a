// The link to a DX cluster node over telnet: the node's lines in, the operator's commands out.
// It runs on the caller's thread, one service() per pass of the key wait with its socket watched,
// and every step is bounded (bytes read a pass, line length, bytes waiting to go), so a node that
// floods, never ends a line or hangs up at once never holds a key.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cluster/telnet.h"
#include "platform/devices.h"

struct addrinfo;

namespace kob {

inline constexpr size_t cluster_linemax = 512;  // longer lines are cut, the rest dropped

// KOB_CLUSTER (host:port, "[v6]:port") and the login call: KOB_CLUSTER_CALL, else the station's
// own call given by the caller.
struct clustersettings {
  std::string host;
  int port = 0;
  std::string call;
};
struct clustersetup {
  std::optional<clustersettings> settings;
  std::string error;  // set when KOB_CLUSTER is given but does not make a link
};
clustersetup clustersettings_from(const environment& env, std::string_view owncall);

enum class clusterstate { waiting, resolving, connecting, login, up };
// What went wrong last, in a word the title row has room for.
enum class clusterfail { none, name, refused, timeout, closed, io };

struct clusterstatus {
  clusterstate state = clusterstate::waiting;
  std::string error;     // the last failure in full, kept after the link is up again
  clusterfail fail = clusterfail::none;
  uint32_t changes = 0;  // moves with every change of state or error
};

class clusterlink {
 public:
  struct timing {
    int retry_ms = 2000;        // the first wait after a failure, doubled up to retry_max_ms
    int retry_max_ms = 60000;
    int connect_ms = 10000;     // a name or a connect that takes longer fails
    int login_ms = 4000;        // a node that never asks for the call gets it after this
    size_t readmax = 64 * 1024; // bytes taken in one pass
  };
  // Each whole line of the node, without its line end; cut when it was longer than
  // cluster_linemax.
  using receiver = std::function<void(std::string_view line, bool cut)>;
  clusterlink(clustersettings s, receiver got, timing t);
  clusterlink(clustersettings s, receiver got) : clusterlink(std::move(s), std::move(got), timing{}) {}
  clusterlink(const clusterlink&) = delete;
  clusterlink& operator=(const clusterlink&) = delete;
  ~clusterlink();

  // A command line for the node; false while the link is not up or too much waits to be sent.
  bool send(std::string_view command);
  void service(uint64_t now_ms);
  int fd() const { return fd_; }
  bool want_write() const { return state_ == clusterstate::connecting || !out_.empty(); }
  uint64_t due_ms() const;
  clusterstatus status() const { return {state_, error_, fail_, changes_}; }
  const clustersettings& settings() const { return s_; }

 private:
  void set(clusterstate st);
  void fail(uint64_t now, clusterfail kind, std::string why);
  void resolve(uint64_t now);
  void resolved(uint64_t now);
  void connect_next(uint64_t now);
  void connected(uint64_t now);
  void readsome(uint64_t now);
  void take(std::string_view text, uint64_t now);
  void flush(uint64_t now);
  void closefd();

  clustersettings s_;
  receiver got_;
  timing t_;
  clusterstate state_ = clusterstate::waiting;
  std::string error_;
  clusterfail fail_ = clusterfail::none;
  uint32_t changes_ = 0;
  int fd_ = -1;
  struct lookup;
  lookup* req_ = nullptr;      // the name being looked up, and its addresses once found
  addrinfo* next_ = nullptr;   // the next address of them to try
  uint64_t deadline_ = 0;      // of the connect or the login
  uint64_t retry_at_ = 0;
  uint64_t up_since_ = 0;
  int backoff_ms_;
  telnetfilter telnet_;
  std::string line_;
  bool cut_ = false;
  std::string out_;
};

}  // namespace kob
