// The HAMLOG database lookup: start-up check of CALL.NDX, HAMLOG.DBS and HAMLOG.DBR, and the
// station's earlier QSOs in the HAMLOG area of the entry screen.
#pragma once
#include <cstdint>
#include <string>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "lookup/hamformat.h"
#include "lookup/ndx.h"
#include "platform/machine.h"

namespace kob {

inline constexpr int hamlog_maxmatches = 100;
inline constexpr int hamlog_qthw = 34;       // QTH and remarks shown on a line
inline constexpr int hamlog_textbuf = 140;   // bytes read of one text record

struct hamlogstate {
  std::string dbs, dbr, ndx;  // paths from HAS=, HAR=, HAN=
  // A file that failed once stays unusable for the run.
  bool dbs_usable = false, dbr_usable = false;
  dbsheader hdr;  // read at start-up; its record count bounds the lookup
  rofile dbsf, dbrf;  // open only during a lookup
};

// 0: the database can be used; 1: it cannot (the loading lines say why).
int hamlog_init(hamlogstate& h, ndxreader& x, const cfgdata& c, machine& m);
// Lists the QSOs with the page's call in the HAMLOG area; the number of index matches.
int hamlog_lookup(hamlogstate& h, ndxreader& x, const cfgdata& c, machine& m, const logrec& page);
// The name of the newest contact with the call that has one, for the call history's pre-fill; empty
// when the database knows none.
std::string hamlog_name(hamlogstate& h, ndxreader& x, machine& m, std::string_view call);
// The display line of record n, or an empty text. The files are those opened by the lookup.
std::string hamlog_line(hamlogstate& h, int32_t n);

}  // namespace kob
