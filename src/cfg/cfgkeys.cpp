// The configuration key table and the initial settings it gives a fresh record.
#include "cfg/cfgkeys.h"

#include "cfg/logrec.h"
#include "platform/textscreen.h"

namespace kob {
namespace {

using numref = int16_t& (*)(cfgdata&);
using attrref = uint8_t& (*)(cfgdata&);
using strref = std::string& (*)(cfgdata&);
using digitref = std::array<int8_t, cfg_pointslots>& (*)(cfgdata&);

constexpr int wordmax = 79;  // file names, CW strings and other words
constexpr int linemax = 123;

// Every row says what its key means: the helpers take it last, so a row without it does not compile.
constexpr cfgkey row(const char* k, cfgkind kind, const char* meaning) {
  cfgkey r{};
  for (int i = 0; i < 4; ++i) r.key[i] = k[i];
  r.key[4] = '\0';
  r.kind = kind;
  r.meaning = meaning;
  return r;
}
constexpr cfgkey num(const char* k, int lo, int hi, int fallback, int initial, numref m, const char* meaning) {
  cfgkey r = row(k, cfgkind::num, meaning);
  r.lo = lo, r.hi = hi, r.fallback = fallback, r.initial = initial, r.num = m;
  return r;
}

constexpr cfgkey count(const char* k, int lo, int hi, int fallback, int initial, int& (*m)(cfgdata&),
                       const char* meaning) {
  cfgkey r = row(k, cfgkind::count, meaning);
  r.lo = lo, r.hi = hi, r.fallback = fallback, r.initial = initial, r.count = m;
  return r;
}
constexpr cfgkey hex(const char* k, int fallback, int initial, numref m, const char* meaning) {
  cfgkey r = num(k, 0, 4095, fallback, initial, m, meaning);
  r.kind = cfgkind::hex;
  return r;
}
constexpr cfgkey colour(const char* k, int initial, attrref m, const char* meaning) {
  cfgkey r = row(k, cfgkind::colour, meaning);
  r.initial = initial, r.attr = m;
  return r;
}
constexpr cfgkey rcolour(const char* k, int initial, attrref m, const char* meaning) {
  cfgkey r = colour(k, initial, m, meaning);
  r.kind = cfgkind::rcolour;
  return r;
}
constexpr cfgkey word(const char* k, int maxbytes, const char* initial, strref m, const char* meaning) {
  cfgkey r = row(k, cfgkind::word, meaning);
  r.hi = maxbytes, r.text = initial, r.str = m;
  return r;
}
constexpr cfgkey line(const char* k, const char* initial, strref m, const char* meaning) {
  cfgkey r = row(k, cfgkind::line, meaning);
  r.hi = linemax, r.text = initial, r.str = m;
  return r;
}
constexpr cfgkey digits(const char* k, int initial, digitref m, const char* meaning) {
  cfgkey r = row(k, cfgkind::digits, meaning);
  r.initial = initial, r.digits = m;
  return r;
}
constexpr cfgkey entry(const char* k, int field, int width, const char* meaning) {
  cfgkey r = row(k, cfgkind::entry, meaning);
  r.lo = field, r.hi = width;
  return r;
}

#define N(x) [](cfgdata& c) -> int16_t& { return c.x; }
#define A(x) [](cfgdata& c) -> uint8_t& { return c.x; }
#define S(x) [](cfgdata& c) -> std::string& { return c.x; }
#define D(x) [](cfgdata& c) -> std::array<int8_t, cfg_pointslots>& { return c.x; }

constexpr cfgkey keys[] = {
    // Screen layout.
    num("TTP=", 1, 25, 1, 1, N(ttp), "row of the title line"),
    num("NOP=", 1, 25, 7, 7, N(nop), "row of the entry status line; the entry form takes the four rows below it"),
    num("HAP=", 1, 25, 16, 16, N(hap), "first row of the HAMLOG lookup area"),
    num("UZP=", 1, 25, 24, 24, N(uzp), "row of the user-list lookup line"),
    num("CMP=", 1, 25, 25, 25, N(cmp), "row of the function-key label line"),
    // Colours.
    colour("MAN=", 1, A(man), "colour of the field that brings a new multiplier"),
    colour("HCS=", 7, A(hcs), "colour of a worked-before line that counts for nothing (no contest contact)"),
    colour("HCE=", 5, A(hce), "colour of a worked-before line that is no dupe"),
    colour("HCD=", 3, A(hcd), "colour of a worked-before line that makes this contact a dupe"),
    colour("U0C=", cfg_listcolours[0], A(ucol[0]), "colour of user list 0 (the list of UZ line 1)"),
    colour("U1C=", cfg_listcolours[1], A(ucol[1]), "colour of user list 1 (the list of UZ line 2)"),
    colour("U2C=", cfg_listcolours[2], A(ucol[2]), "colour of user list 2 (the list of UZ line 3)"),
    colour("U3C=", cfg_listcolours[3], A(ucol[3]), "colour of user list 3 (the list of UZ line 4)"),
    colour("U4C=", cfg_listcolours[4], A(ucol[4]), "colour of user list 4 (the list of UZ line 5)"),
    colour("U5C=", cfg_listcolours[5], A(ucol[5]), "colour of user list 5 (the list of UZ line 6)"),
    colour("U6C=", cfg_listcolours[6], A(ucol[6]), "colour of user list 6 (the list of UZ line 7)"),
    colour("U7C=", cfg_listcolours[7], A(ucol[7]), "colour of user list 7 (the list of UZ line 8)"),
    colour("U8C=", cfg_listcolours[8], A(ucol[8]), "colour of user list 8 (the list of UZ line 9)"),
    colour("U9C=", cfg_listcolours[9], A(ucol[9]), "colour of user list 9 (the list of UZ line 10)"),
    row("EMC=", cfgkind::emc, "colour of the next EMS list (the n-th EMC line sets list n)"),
    rcolour("IC0=", 4, A(ic[0]), "colour of a field being edited, character class 0"),
    rcolour("IC1=", 5, A(ic[1]), "colour of a field being edited, character class 1"),
    rcolour("IC2=", 6, A(ic[2]), "colour of a field being edited, character class 2"),
    rcolour("IC3=", 7, A(ic[3]), "colour of a field being edited, character class 3"),
    colour("RST=", 5, A(rst), "colour of sent text in the CW terminal window"),
    colour("RSR=", 7, A(rsr), "colour of received text in the CW terminal window"),
    num("PAS=", 0, 1, 1, 1, N(pas),
        "1: load the graphics palette P00 to P15 with the screen frame; 0: leave it alone"),
    hex("P00=", 0x000, 0x000, N(pal[0]), "palette entry 0, green red blue"),
    hex("P01=", 0x070, 0x00F, N(pal[1]), "palette entry 1, green red blue"),
    hex("P02=", 0x444, 0x90B, N(pal[2]), "palette entry 2, green red blue: number part"),
    hex("P03=", 0xB0B, 0x080, N(pal[3]), "palette entry 3, green red blue: frame"),
    hex("P04=", 0xFFF, 0xF00, N(pal[4]), "palette entry 4, green red blue"),
    hex("P05=", 0x777, 0xF0F, N(pal[5]), "palette entry 5, green red blue"),
    hex("P06=", 0xD0D, 0xEEE, N(pal[6]), "palette entry 6, green red blue: mouse pointer"),
    hex("P07=", 0xF0F, 0xD0F, N(pal[7]), "palette entry 7, green red blue: text"),
    hex("P08=", 0x444, 0x444, N(pal[8]), "palette entry 8, green red blue: background 1"),
    hex("P09=", 0x777, 0x666, N(pal[9]), "palette entry 9, green red blue: background 2"),
    hex("P10=", 0x444, 0x644, N(pal[10]), "palette entry 10, green red blue: background 3"),
    hex("P11=", 0x070, 0x777, N(pal[11]), "palette entry 11, green red blue: sleep"),
    hex("P12=", 0x070, 0x707, N(pal[12]), "palette entry 12, green red blue"),
    hex("P13=", 0x180, 0xDDD, N(pal[13]), "palette entry 13, green red blue: active"),
    hex("P14=", 0x007, 0xC0E, N(pal[14]), "palette entry 14, green red blue: ruled lines"),
    hex("P15=", 0xFF0, 0xFF7, N(pal[15]), "palette entry 15, green red blue: title"),
    // Files. UZP= comes before the UZ?= pattern.
    word("HLT=", wordmax, "KOB_LOG.TXT", S(hlt), "the contest log file"),
    word("JAL=", wordmax, "JARL_LOG.TXT", S(jal), "the JARL log output file"),
    word("JAC=", wordmax, "CALL_CHK.TXT", S(jac), "the call check list file"),
    word("JAM=", wordmax, "MULT_CHK.TXT", S(jam), "the multiplier check list file"),
    word("HAX=", wordmax, "HAMLOG.EXE", S(hax), "the HAMLOG program, for the append step"),
    word("HAS=", wordmax, "HAMLOG.DBS", S(has), "HAMLOG's database, its records (.DBS)"),
    word("HAR=", wordmax, "HAMLOG.DBR", S(har), "HAMLOG's database, its text records (.DBR)"),
    word("HAN=", wordmax, "CALL.NDX", S(han), "HAMLOG's index by call"),
    word("AJD=", wordmax, "ALLJA.DAT", S(ajd), "the city and county code table"),
    word("CDN=", wordmax, "CODE.NDX", S(cdn), "the code table's index by code"),
    word("FHN=", wordmax, "FHED.NDX", S(fhn), "the code table's index by reading"),
    row("UZ?=", cfgkind::uz, "text file of the next user list; \"#\" none (at most 10)"),
    row("ID?=", cfgkind::id, "index file of the user list of the last UZ line"),
    row("EMT=", cfgkind::emt, "file of the next EMS list; \"#\" none (at most 10)"),
    // Station and entry defaults.
    entry("HIR=", f_hisrst, 3, "RST sent of the defaults entry"),
    entry("HIN=", f_sentno, 0, "contest number sent of the defaults entry, with its serial-number marks"),
    entry("MYR=", f_myrst, 3, "RST received of the defaults entry"),
    entry("FRQ=", f_freq, 4, "band of the defaults entry"),
    entry("MOD=", f_mode, 3, "mode of the defaults entry"),
    entry("QSL=", f_qsl, 1, "QSL method of the defaults entry"),
    entry("RMK=", f_remarks, 54, "remarks of the defaults entry"),
    word("CAL=", 23, "", S(cal), "own call sign in full-width letters, for the log sheets"),
    // Entry behaviour.
    num("TFG=", 0, 2, 0, 2, N(tfg),
        "date and time: 0 stamped when the year is blank, 1 each time the call is left, 2 again at commit"),
    num("DFA=", 0, 1, 1, 1, N(dfa), "1: a commit's frequency and mode become those of the defaults entry"),
    word("KBJ=", wordmax, "", S(kbj),
        "where RETURN leads from the form's first row: R, U or T (anything else: the usual way)"),
    num("CNO=", -3, 3, -3, -3, N(cno),
        "contest numbers' class: 0 any, 1 single-byte, 2 kana changed, 3 digits; below 0 with capitals"),
    num("MLN=", 11, 26, 11, 26, N(mln), "stored width of the contest-number fields"),
    num("DBZ=", 0, 1, 1, 1, N(dbz), "1: the buzzer on a dupe"),
    num("NBZ=", 0, 1, 1, 1, N(nbz), "1: the buzzer on a new multiplier"),
    num("UBZ=", 0, 1, 1, 1, N(ubz), "1: the buzzer when a user or EMS list knows the station"),
    num("UPT=", 0, 1, 0, 0, N(upt), "1: take user-list data also for a station signing portable"),
    num("MSP=", 0, 5, 2, 2, N(msp), "the mouse's speed; 0: no mouse"),
    num("MWA=", 0, 5, 1, 1, N(mwa), "display frames waited between two steps of a dragged pointer"),
    num("EPS=", 0, 1, 0, 0, N(eps), "maker of the machine: 0 NEC, 1 EPSON (the graphics saved under windows)"),
    // Contest rules.
    num("CWF=", 0, 1, 0, 0, N(cwf), "1: a CW and a phone contact with one station on one band both count"),
    num("CCC=", 0, 2, 2, 2, N(ccc),
        "validity of a contact: 0 always, 1 needs a number, 2 needs a number and a multiplier"),
    num("MMD=", 0, 11, 0, 3, N(mmd),
        "how the multiplier is taken from the number received: 0 none, 1 to 11 the rules"),
    num("JCC=", 0, 2, 0, 2, N(jcc),
        "the multiplier into the code field as a JCC/JCG code: 0 never, 1 when blank, 2 always"),
    word("NMW=", 12, "ニューマルチ", S(nmw),
         "the word beside the mark of a new multiplier on the entry screen (the contest's own word)"),
    num("PCK=", 0, 2, 1, 1, N(pck),
        "partial and super check while the call is typed: 0 off, 1 in the HAMLOG area, 2 on rows of their own"),
    num("PCH=", 1, 7, 3, 3, N(pch), "rows of their own of the partial and super check (PCK=2), taken from the HAMLOG area"),
    word("SCP=", wordmax, "#", S(scp), "the MASTER.SCP list of active contest calls for the super check; \"#\" none"),
    word("CHF=", wordmax, "#", S(chf),
         "the call-history CSV (Call,Name,Exch1,Remarks) that pre-fills the number and name; \"#\" none"),
    num("CHH=", 0, 1, 1, 1, N(chh), "1: the name of the newest HAMLOG contact with the call pre-fills a blank name"),
    num("SCH=", 0, 1, 1, 1, N(sch), "1: the calls of the HAMLOG database (its index HAN=) join the super check"),
    word("KEN=", 63, "0", S(ken), "bonus rule: 0 none, B or C and the first letters, j, t, T, or p (no score)"),
    digits("CWP=", 1, D(cwp), "CW points by band, one digit a band"),
    digits("AMP=", 1, D(amp), "phone points by band, one digit a band"),
    digits("CWB=", 2, D(cwb), "CW bonus points by band, one digit a band"),
    digits("AMB=", 2, D(amb), "phone bonus points by band, one digit a band"),
    // The record number of a dupetable entry has 16 bits; DOS memory set the old limit of 4000.
    // The valid exchanges, the period and the categories of entry (rules.h); none by default.
    row("MLT=", cfgkind::mlt, "the valid multipliers of the contest"),
    word("SUF=", 16, "", S(rules.exch.suffixes), "letters one of which must follow the multiplier (power letters)"),
    word("NSH=", wordmax, "", S(rules.exch.shape),
        "shapes of a valid number, such as 99A,999A (9 a digit, A a letter, ? any)"),
    num("MLG=", 0, 1, 0, 0, N(rules.exch.guess), "1: the list of multipliers was guessed by the data's maintainers"),
    num("IVP=", 0, 1, 0, 0, N(rules.exch.ivp), "1: a contact with an invalid exchange keeps its points"),
    row("PRD=", cfgkind::prd, "the contest period"),
    row("CTG=", cfgkind::ctg, "one more category of entry"),
    count("LSZ=", 100, 65535, 4000, 4000, [](cfgdata& c) -> int& { return c.lsz; },
        "the most contacts the log may hold (the dupetable's size)"),
    // Log output.
    word("NEN=", 9, "ＸＸＸＸ", S(nen), "year text of the JARL log sheets"),
    word("CST=", 35, "ＸＸＸＸＸＸＸＸ", S(cst), "contest name of the JARL log sheets"),
    num("LIN=", 54, 70, 70, 58, N(lin), "printed lines per page"),
    num("LFM=", 0, 160, -1, -1, N(lfm), "left margin of the printer; -1 none"),
    // Electronic log.
    line("Eop=", "運用者のコールサイン", S(email[e_op]), "electronic log: the operator's call sign"),
    line("Ead=", "連絡先住所", S(email[e_ad]), "electronic log: the address to write to"),
    line("Ete=", "電話番号", S(email[e_te]), "electronic log: the telephone number"),
    line("Esm=", "局免許者の氏名（社団の名称）", S(email[e_sm]), "electronic log: the licensee's name (or the club's)"),
    line("Eem=", "電子メイルアドレス", S(email[e_em]), "electronic log: the e-mail address"),
    line("Ecl=", "局免許者の無線従事者資格", S(email[e_cl]), "electronic log: the licensee's operator certificate"),
    line("Epm=", "コンテスト中使用した最大空中線電力", S(email[e_pm]), "electronic log: the highest power used in the contest"),
    line("Etk=", "定格出力or実測出力", S(email[e_tk]), "electronic log: rated or measured power"),
    line("Eml=", "運用者のコールサイン（氏名）及び無線従事者資格", S(email[e_ml]),
        "electronic log: the operators' call signs (names) and certificates"),
    line("Etn=", "登録クラブ番号", S(email[e_tn]), "electronic log: the registered club's number"),
    line("Eto=", "登録クラブ名称", S(email[e_to]), "electronic log: the registered club's name"),
    line("Ecy=", "著名", S(email[e_cy]), "electronic log: the signature"),
    // Items of the electronic log R2, optional: its category code, place of operation, the
    // field day's coefficient and the comments.
    line("Ecc=", "参加部門種目コード", S(email[e_cc]), "electronic log R2: the category code"),
    line("Epl=", "運用地", S(email[e_pl]), "electronic log R2: the place of operation"),
    line("Efd=", "", S(email[e_fd]), "electronic log R2: the field day's coefficient"),
    line("Eco=", "", S(email[e_co]), "electronic log R2: comments"),
    // Items of R2.1, optional: the date of the first licence (the newcomer categories) and the
    // operator's age (the junior and senior categories).
    line("Eld=", "", S(email[e_ld]), "electronic log R2.1: the date of the first licence"),
    line("Eag=", "", S(email[e_ag]), "electronic log R2.1: the operator's age"),
    // CW.
    num("RSX=", -1, 12, -1, -1, N(rsx),
        "CW back end: -1 none, 0 to 10 serial at that rate, 11 printer-port keyer, 12 with monitor tone"),
    num("RSA=", 30, 600, 0, 0, N(rsa), "auto-repeat CQ interval in seconds; 0 none"),
    word("RSF=", wordmax, "#", S(rsf), "the CW log file; \"#\" none"),
    num("RSG=", 0, 1, 1, 1, N(rsg), "1: time stamps in the CW log"),
    word("RSS=", wordmax, "", S(rss), "text sent when the CW link starts"),
    word("RSE=", wordmax, "", S(rse), "text sent when the program ends"),
    word("R01=", wordmax, "", S(rmem[0]), "CW memory 1: F1 in CW input mode (the CQ message)"),
    word("R02=", wordmax, "", S(rmem[1]), "CW memory 2: F2 in CW input mode"),
    word("R03=", wordmax, "", S(rmem[2]), "CW memory 3: F3 in CW input mode"),
    word("R04=", wordmax, "", S(rmem[3]), "CW memory 4: F4 in CW input mode"),
    word("R05=", wordmax, "", S(rmem[4]), "CW memory 5: F5 in CW input mode"),
    word("R06=", wordmax, "", S(rmem[5]), "CW memory 6: F6 in CW input mode"),
    word("R07=", wordmax, "", S(rmem[6]), "CW memory 7: F7 in CW input mode"),
    word("R08=", wordmax, "", S(rmem[7]), "CW memory 8: F8 in CW input mode"),
    word("R09=", wordmax, "", S(rmem[8]), "CW memory 9: F9 in CW input mode"),
    word("R0V=", wordmax, "", S(rmem[9]), "CW string V, put into the memories by their macros"),
    word("R0W=", wordmax, "", S(rmem[10]), "CW string W, put into the memories by their macros"),
    word("R0X=", wordmax, "", S(rmem[11]), "CW string X, put into the memories by their macros"),
    word("R0Y=", wordmax, "", S(rmem[12]), "CW string Y, put into the memories by their macros"),
    word("R0Z=", wordmax, "", S(rmem[13]), "CW string Z, put into the memories by their macros"),
    // Conversion table.
    row("CNV=", cfgkind::cnv, "STRT: the contest-number conversion table follows; #: discard the table"),
};

#undef N
#undef A
#undef S
#undef D

bool matches(const cfgkey& k, std::string_view key4) {
  for (int i = 0; i < 4; ++i)
    if (k.key[i] != key4[i] && !(i == 2 && k.key[i] == '?')) return false;
  return true;
}

}  // namespace

std::span<const cfgkey> cfg_keys() { return keys; }

const cfgkey* cfg_findkey(std::string_view key4) {
  if (key4.size() < 4) return nullptr;
  for (const cfgkey& k : keys)
    if (matches(k, key4)) return &k;
  return nullptr;
}

uint8_t cfg_colour(int number, bool reverse) {
  if (number < 1 || number > 7) number = 7;
  uint8_t a = static_cast<uint8_t>(number << 5) | attrbit::visible;
  return reverse ? static_cast<uint8_t>(a | attrbit::reverse) : a;
}

cfgdata::cfgdata() {
  for (const cfgkey& k : keys) {
    switch (k.kind) {
      case cfgkind::num:
      case cfgkind::hex: k.num(*this) = static_cast<int16_t>(k.initial); break;
      case cfgkind::count: k.count(*this) = k.initial; break;
      case cfgkind::colour:
      case cfgkind::rcolour: k.attr(*this) = cfg_colour(k.initial, k.kind == cfgkind::rcolour); break;
      case cfgkind::word:
      case cfgkind::line: k.str(*this) = k.text; break;
      case cfgkind::digits: {
        auto& d = k.digits(*this);
        d.fill(0);
        for (int band = 1; band <= 16; ++band) d[band] = static_cast<int8_t>(k.initial);
        break;
      }
      default: break;
    }
  }
  for (int n = 0; n < cfg_lists; ++n) {
    emc[n] = cfg_colour(cfg_listcolours[n], false);
    uz[n] = "#";
    emt[n] = "#";
    id[n] = "KOB_UZ" + std::string(n + 1 < 10 ? "0" : "") + std::to_string(n + 1) + ".IDX";
  }
}

}  // namespace kob
