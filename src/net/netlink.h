// The link of a multi-operator station to its MQTT broker: this logger's records out, the other
// stations' records in. It runs on the caller's thread, one service() per pass of the key wait
// (its socket is the one to watch), so nothing of it ever holds a key.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/netline.h"
#include "net/spool.h"
#include "platform/devices.h"

struct mosquitto;
struct mosquitto_message;

namespace kob {

// Where the broker is and who this logger is, from the environment: KOB_NET (host:port or host),
// KOB_STATION, KOB_CONTEST; the login KOB_NET_USER with its password read from the file
// KOB_NET_PASSFILE; KOB_NET_CAFILE turns TLS on with that CA, the broker's name checked.
struct netsettings {
  std::string host;
  int port = 0;
  std::string station;
  std::string contest;
  std::string user;
  std::string password;  // never shown nor written anywhere
  std::string cafile;
  bool passfile_unread = false;  // KOB_NET_PASSFILE given and not readable: no login is tried
};

// Why the link is down, as the title row and the message say it.
enum class netdown {
  none,
  unreachable,  // no broker answers at the address (refused, no route, a broker that never answers)
  refused,      // the broker refused the login: no user, a wrong user or password
  tls,          // the broker's certificate is not trusted or not for its name, or no TLS there
  passfile,     // KOB_NET_PASSFILE is missing or cannot be read
  cafile,       // KOB_NET_CAFILE is missing or cannot be read
};
// The settings, or the message saying what is wrong with them; nullopt without KOB_NET (no network).
struct netsetup {
  std::optional<netsettings> settings;
  std::string error;  // set when KOB_NET is given but the rest does not make a link
};
netsetup netsettings_from(const environment& env);
// The loading lines' warnings of the settings: a password file others can read, a password sent
// without TLS. Empty when there is none.
std::vector<std::string> netsettings_warnings(const environment& env, const netsettings& s);

struct netstatus {
  bool up = false;
  netdown why = netdown::none;  // set while down for a reason known
  bool twin = false;  // another logger runs under this KOB_STATION (its records would replace ours)
  int pending = 0;   // records in the spool
  uint32_t changes = 0;
};

class netlink {
 public:
  struct timing {
    int retry_ms = 2000;   // between two tries to reach the broker
    int keepalive_s = 30;
    int hopeless_ms = 60000;  // after a refused login or a failed TLS: the same try fails again
  };
  using receiver = std::function<void(const netline&)>;
  netlink(netsettings s, netspool& spool, receiver got, timing t);
  netlink(netsettings s, netspool& spool, receiver got) : netlink(std::move(s), spool, std::move(got), timing{}) {}
  netlink(const netlink&) = delete;
  netlink& operator=(const netlink&) = delete;
  ~netlink();

  // A record of this logger (its line already synced in the log): into the spool, then out.
  // False when the spool file did not take it; it is sent all the same.
  bool send(const netline& r);
  // Reads and writes what the socket is ready for, keeps the connection alive and tries again
  // when the broker was away; now_ms from a monotonic clock.
  void service(uint64_t now_ms);
  // The socket for the key wait's poll (-1 while there is none), and whether it waits to write.
  int fd() const;
  bool want_write() const;
  // When service() must run again at the latest, without any socket activity.
  uint64_t due_ms() const;
  netstatus status() const;
  const netsettings& settings() const { return s_; }

 private:
  static void on_connect(mosquitto*, void* self, int rc);
  static void on_disconnect(mosquitto*, void* self, int rc);
  static void on_publish(mosquitto*, void* self, int mid);
  static void on_message(mosquitto*, void* self, const mosquitto_message* msg);
  void publish_waiting();
  void announce();
  void presence(const std::string& id, bool retained);
  void publish(netspool::entry& e);
  void set_up(bool up);
  void set_down(netdown why);

  netsettings s_;
  netspool& spool_;
  receiver got_;
  timing t_;
  std::string prefix_;
  mosquitto* m_ = nullptr;
  bool up_ = false;
  bool connecting_ = false;
  netdown why_ = netdown::none;
  // This run's own mark in the station's retained presence record, the marks of other runs
  // already answered, and whether another run was heard live under this station's name.
  std::string instance_;
  std::vector<std::string> answered_;
  bool twin_ = false;
  uint64_t retry_at_ = 0;
  uint64_t last_ = 0;
  uint32_t changes_ = 0;
};

}  // namespace kob
