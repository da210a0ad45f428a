// Every setting of the logger, read from the configuration files at start-up, and the layout made from them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cfg/cnvtable.h"
#include "cfg/rules.h"

namespace kob {

inline constexpr int cfg_lists = 10;       // user lists and EMS lists each
inline constexpr int cfg_notes = 20;       // header notes over all files
inline constexpr int cfg_pointslots = 64;  // point strings: index 1..63 is the position
inline constexpr int cfg_cwmemories = 14;  // R01..R09, R0V..R0Z
inline constexpr int cfg_emailitems = 18;  // Eop..Ecy, then the items of R2: Ecc, Epl, Efd, Eco, Eld, Eag

// Order of the electronic-log items in cfgdata::email.
enum emailitem : int { e_op, e_ad, e_te, e_sm, e_em, e_cl, e_pm, e_tk, e_ml, e_tn, e_to, e_cy, e_cc, e_pl, e_fd, e_co,
                       e_ld, e_ag };

// Initial values come from the key table (cfgkeys.cpp); a fresh record holds them.
// Colour keys hold the console attribute byte made from their colour number.
struct cfgdata {
  cfgdata();

  // Screen layout rows, 1 at the top of the screen.
  int16_t ttp, nop, hap, uzp, cmp;  // title, entry status, HAMLOG area, user-list line, key line

  // Colours.
  uint8_t man;  // the field that brings a new multiplier
  uint8_t hcs, hce, hcd;  // worked-before lines: no contest QSO, no dupe, dupe
  std::array<uint8_t, cfg_lists> ucol;  // U0C..U9C: user list in slot d
  std::array<uint8_t, cfg_lists> emc;   // EMC=: EMS list n
  std::array<uint8_t, 4> ic;            // IC0..IC3 (reverse): field being edited, by class
  uint8_t rst, rsr;  // CW terminal: sent and received text
  int16_t pas;       // 1: load the palette with the screen frame
  std::array<int16_t, 16> pal;  // P00..P15: 0xGRB

  // Files.
  std::string hlt, jal, jac, jam, hax, has, har, han, ajd, cdn, fhn;
  std::array<std::string, cfg_lists> uz;   // user-list text files; "#" not used
  std::array<std::string, cfg_lists> id;   // their index files (absolute beside the program)
  std::array<std::string, cfg_lists> emt;  // EMS-list files; "#" not used

  // Station and entry. HIR, HIN, MYR, FRQ, MOD, QSL and RMK go into the defaults entry.
  std::string cal;  // own call in full width for the log sheets, at most 23 bytes
  int16_t tfg, dfa;
  std::string kbj;  // first character R, U or T changes where RETURN leads
  int16_t cno, mln, dbz, nbz, ubz, upt, msp, mwa, eps;

  // Contest rules.
  int16_t cwf, ccc, mmd, jcc;
  std::string nmw;  // the word beside the new-multiplier mark on the entry screen

  // The operator's aids: the partial check's place (PCK=) and rows (PCH=), the super check's
  // MASTER.SCP (SCP=) and whether HAMLOG's calls join it (SCH=).
  int16_t pck, pch, sch;
  std::string scp;
  std::string chf;  // the call-history CSV that pre-fills the number and name; "#" none
  int16_t chh;      // 1: the HAMLOG database pre-fills the name the history lacks
  std::string ken;  // bonus rule, at most 63 bytes
  // Points by band (or letter, or digit): cwp[n] is the digit at position n, 1..63.
  std::array<int8_t, cfg_pointslots> cwp, amp, cwb, amb;
  int lsz;  // 100..65535
  // The valid exchanges (MLT=, SUF=, NSH=, MLG=, IVP=), the period (PRD=) and the categories (CTG=).
  contestrules rules;

  // Log output.
  std::string nen, cst;  // year text (9 bytes), contest name (35 bytes)
  int16_t lin, lfm;

  // Electronic log items (emailitem order), at most 123 bytes each, blanks kept.
  std::array<std::string, cfg_emailitems> email;

  // CW.
  int16_t rsx, rsa;
  std::string rsf;
  int16_t rsg;
  std::string rss, rse;
  std::array<std::string, cfg_cwmemories> rmem;  // R01..R09 then R0V..R0Z

  // Conversion table: cnv is set once a "CNV=STRT" line was met, and stays set.
  bool cnv = false;
  cnvtable cnvtab;

  // Program-wide counters of the list keys; never reset between files.
  int uzcount = 0, emtcount = 0, emccount = 0;
  int uzlast = -1;  // list of the last UZ line, -1 before the first or after a dropped one

  // Header notes of the files, without their first byte and line end; the opening screen
  // prints one a line and then clears them.
  std::vector<std::string> notes;

  // Derived layout (rows from 1), made by cfg_layout.
  int16_t logtop = 0, exp = 0;     // log area: first row, number of rows
  int16_t formtop = 0;             // entry form, four rows
  int16_t hcp = 0, hch = 0;        // worked-before area: first row, height
  int16_t hah = 0;                 // HAMLOG area height (from HAP=)
  int16_t codetop = 0, codeh = 0;  // code-selection window
  int16_t listtop = 0, listh = 0;  // list window
  int16_t memorow = 0;             // memo and choice window row
  int16_t rsp = 0, rsh = 0;        // CW terminal window (only with a CW back end)
};

// The rows of the HAMLOG lookup area: HAP= to UZP= - 1, less the partial check's rows of
// their own (PCK=2).
constexpr int hamlog_rows(const cfgdata& c) { return c.uzp - c.hap - (c.pck == 2 ? c.pch : 0); }

// The CW back end RSX= names: none (-1), the serial line to a TNC or keyer at the rate of code
// 0 to 10, the printer-port keyer (11), or the keyer with its monitor tone (12).
enum class cwbackend { none, serial, keyer, keyer_tone };
constexpr cwbackend cw_backend(const cfgdata& c) {
  if (c.rsx >= 0 && c.rsx <= 10) return cwbackend::serial;
  if (c.rsx == 11) return cwbackend::keyer;
  if (c.rsx == 12) return cwbackend::keyer_tone;
  return cwbackend::none;
}
constexpr bool cw_on(const cfgdata& c) { return cw_backend(c) != cwbackend::none; }
constexpr bool cw_bykeyer(const cfgdata& c) {
  return cw_backend(c) == cwbackend::keyer || cw_backend(c) == cwbackend::keyer_tone;
}

}  // namespace kob
