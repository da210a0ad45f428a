// The code table ALLJA.DAT with CODE.NDX and FHED.NDX: place names of JCC/JCG codes, the QTH of a
// code, and the built-in prefecture table.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "lookup/hamformat.h"
#include "lookup/ndx.h"
#include "platform/machine.h"

namespace kob {

struct codestate {
  std::string ajd, cdn, fhn;  // AJD=, CDN=, FHN=
  bool usable = false;        // ALLJA.DAT's header was read at start-up
  dbsheader hdr;              // read at start-up; count 0 when the table was not read
};

// One row of the built-in table: a six-character code and its name.
struct prefrow {
  const char* code;
  const char* name;
};
extern const std::array<prefrow, 63> prefname;

// 0, or 1 when an index or the table cannot be used (the loading lines say why).
int alljainit(codestate& s, ndxreader& x, const cfgdata& c, machine& m);
// Record n of ALLJA.DAT, its first 39 bytes; empty when there is none.
std::string allja_record(codestate& s, const environment& env, int32_t n);
// The 28-byte place name of record n, or an empty text.
std::string allja_name(codestate& s, const environment& env, int32_t n);
// The record number of a code in ALLJA.DAT, or -1.
int32_t code_to_record(codestate& s, ndxreader& x, const environment& env, std::string_view code);
// The QTH field from the code field when the QTH is blank: 1 when it was filled.
int qth_from_code(codestate& s, ndxreader& x, const environment& env, logrec& page);

}  // namespace kob
