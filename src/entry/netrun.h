// The network of a multi-operator station for the entry loop: started from the KOB_NET settings,
// each commit and correction sent, the other stations' records taken into the checks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/netlink.h"
#include "net/spool.h"
#include "platform/wakeups.h"

namespace kob {

struct kobctx;

struct netrun {
  std::unique_ptr<netspool> spool;
  std::unique_ptr<netlink> link;  // none without KOB_NET
  std::string sidepath;           // the other stations' records, beside the log
  uint32_t seen = ~0u;            // the link status last shown
  netdown told = netdown::none;   // the reason the link is down last said as a message
  int refused = 0;                // the records refused last shown
  bool twin_told = false;         // another logger under this station's name was said
  bool anonymous = false;         // KOB_NET without a user name: anyone may write as this station
  int stations = -1;              // the number of stations last shown
  bool arrived = false;           // records came since the page's checks were last drawn
  // The link's socket (a new one at each connect) and its next due time in the key waits' poll;
  // gone before the link.
  wakeup_socket sock;
  wakeup_source due;
};

// KOB_NET and its companions start the link with their loading line; the spool of an earlier run
// and the side file are read back. Settings that do not make a link give their message and the
// logger goes on alone. False when they do not, or the spool or side file could not be read whole.
bool net_start(kobctx& k);
// From the idle service: the socket read and written, the title row's link state, and the
// worked-before area and multiplier mark drawn again when another station's record came.
void net_idle(kobctx& k);
// Record n was written (a commit or a correction): it goes to the other stations.
void net_note(kobctx& k, int n);
// The log was packed from oldcount records: every record goes again under its new number, and
// the numbers past the new end are taken back.
void net_note_pack(kobctx& k, int oldcount);

// The status text of the title row: up or down with the reason, the stations heard, the records
// waiting; a link up without a user name says so.
std::string net_titletext(const netstatus& st, int stations, bool anonymous);
// The text in its place at the title row's right end, red while the link is down or unchecked.
void net_titleshow(kobctx& k, const netstatus& st, int stations);
// The message said once when the link goes down for that reason; empty for none.
std::string net_downtext(netdown why);
// The message of another logger heard under this station's name.
std::string net_twintext(std::string_view station);
// The count of other stations' records refused, as the loading line and the user-list row say it.
std::string net_refusedtext(int refused);
// The file beside the log with the log's extension replaced by ext (".SPL", ".NET").
std::string net_sidefile(const std::string& logpath, const char* ext);

}  // namespace kob
