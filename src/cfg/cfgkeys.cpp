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

constexpr cfgkey row(const char* k, cfgkind kind) {
  cfgkey r{};
  for (int i = 0; i < 4; ++i) r.key[i] = k[i];
  r.key[4] = '\0';
  r.kind = kind;
  return r;
}
constexpr cfgkey num(const char* k, int lo, int hi, int fallback, int initial, numref m) {
  cfgkey r = row(k, cfgkind::num);
  r.lo = lo, r.hi = hi, r.fallback = fallback, r.initial = initial, r.num = m;
  return r;
}

constexpr cfgkey count(const char* k, int lo, int hi, int fallback, int initial, int& (*m)(cfgdata&)) {
  cfgkey r = row(k, cfgkind::count);
  r.lo = lo, r.hi = hi, r.fallback = fallback, r.initial = initial, r.count = m;
  return r;
}
constexpr cfgkey hex(const char* k, int fallback, int initial, numref m) {
  cfgkey r = num(k, 0, 4095, fallback, initial, m);
  r.kind = cfgkind::hex;
  return r;
}
constexpr cfgkey colour(const char* k, int initial, attrref m, bool reverse = false) {
  cfgkey r = row(k, reverse ? cfgkind::rcolour : cfgkind::colour);
  r.initial = initial, r.attr = m;
  return r;
}
constexpr cfgkey word(const char* k, int maxbytes, const char* initial, strref m) {
  cfgkey r = row(k, cfgkind::word);
  r.hi = maxbytes, r.text = initial, r.str = m;
  return r;
}
constexpr cfgkey line(const char* k, const char* initial, strref m) {
  cfgkey r = row(k, cfgkind::line);
  r.hi = linemax, r.text = initial, r.str = m;
  return r;
}
constexpr cfgkey digits(const char* k, int initial, digitref m) {
  cfgkey r = row(k, cfgkind::digits);
  r.initial = initial, r.digits = m;
  return r;
}
constexpr cfgkey entry(const char* k, int field, int width) {
  cfgkey r = row(k, cfgkind::entry);
  r.lo = field, r.hi = width;
  return r;
}

#define N(x) [](cfgdata& c) -> int16_t& { return c.x; }
#define A(x) [](cfgdata& c) -> uint8_t& { return c.x; }
#define S(x) [](cfgdata& c) -> std::string& { return c.x; }
#define D(x) [](cfgdata& c) -> std::array<int8_t, cfg_pointslots>& { return c.x; }

constexpr cfgkey keys[] = {
    // Screen layout.
    num("TTP=", 1, 25, 1, 1, N(ttp)),
    num("NOP=", 1, 25, 7, 7, N(nop)),
    num("HAP=", 1, 25, 16, 16, N(hap)),
    num("UZP=", 1, 25, 24, 24, N(uzp)),
    num("CMP=", 1, 25, 25, 25, N(cmp)),
    // Colours.
    colour("MAN=", 1, A(man)),
    colour("HCS=", 7, A(hcs)),
    colour("HCE=", 5, A(hce)),
    colour("HCD=", 3, A(hcd)),
    colour("U0C=", cfg_listcolours[0], A(ucol[0])),
    colour("U1C=", cfg_listcolours[1], A(ucol[1])),
    colour("U2C=", cfg_listcolours[2], A(ucol[2])),
    colour("U3C=", cfg_listcolours[3], A(ucol[3])),
    colour("U4C=", cfg_listcolours[4], A(ucol[4])),
    colour("U5C=", cfg_listcolours[5], A(ucol[5])),
    colour("U6C=", cfg_listcolours[6], A(ucol[6])),
    colour("U7C=", cfg_listcolours[7], A(ucol[7])),
    colour("U8C=", cfg_listcolours[8], A(ucol[8])),
    colour("U9C=", cfg_listcolours[9], A(ucol[9])),
    row("EMC=", cfgkind::emc),
    colour("IC0=", 4, A(ic[0]), true),
    colour("IC1=", 5, A(ic[1]), true),
    colour("IC2=", 6, A(ic[2]), true),
    colour("IC3=", 7, A(ic[3]), true),
    colour("RST=", 5, A(rst)),
    colour("RSR=", 7, A(rsr)),
    num("PAS=", 0, 1, 1, 1, N(pas)),
    hex("P00=", 0x000, 0x000, N(pal[0])),
    hex("P01=", 0x070, 0x00F, N(pal[1])),
    hex("P02=", 0x444, 0x90B, N(pal[2])),
    hex("P03=", 0xB0B, 0x080, N(pal[3])),
    hex("P04=", 0xFFF, 0xF00, N(pal[4])),
    hex("P05=", 0x777, 0xF0F, N(pal[5])),
    hex("P06=", 0xD0D, 0xEEE, N(pal[6])),
    hex("P07=", 0xF0F, 0xD0F, N(pal[7])),
    hex("P08=", 0x444, 0x444, N(pal[8])),
    hex("P09=", 0x777, 0x666, N(pal[9])),
    hex("P10=", 0x444, 0x644, N(pal[10])),
    hex("P11=", 0x070, 0x777, N(pal[11])),
    hex("P12=", 0x070, 0x707, N(pal[12])),
    hex("P13=", 0x180, 0xDDD, N(pal[13])),
    hex("P14=", 0x007, 0xC0E, N(pal[14])),
    hex("P15=", 0xFF0, 0xFF7, N(pal[15])),
    // Files. UZP= comes before the UZ?= pattern.
    word("HLT=", wordmax, "KOB_LOG.TXT", S(hlt)),
    word("JAL=", wordmax, "JARL_LOG.TXT", S(jal)),
    word("JAC=", wordmax, "CALL_CHK.TXT", S(jac)),
    word("JAM=", wordmax, "MULT_CHK.TXT", S(jam)),
    word("HAX=", wordmax, "HAMLOG.EXE", S(hax)),
    word("HAS=", wordmax, "HAMLOG.DBS", S(has)),
    word("HAR=", wordmax, "HAMLOG.DBR", S(har)),
    word("HAN=", wordmax, "CALL.NDX", S(han)),
    word("AJD=", wordmax, "ALLJA.DAT", S(ajd)),
    word("CDN=", wordmax, "CODE.NDX", S(cdn)),
    word("FHN=", wordmax, "FHED.NDX", S(fhn)),
    row("UZ?=", cfgkind::uz),
    row("ID?=", cfgkind::id),
    row("EMT=", cfgkind::emt),
    // Station and entry defaults.
    entry("HIR=", f_hisrst, 3),
    entry("HIN=", f_sentno, 0),
    entry("MYR=", f_myrst, 3),
    entry("FRQ=", f_freq, 4),
    entry("MOD=", f_mode, 3),
    entry("QSL=", f_qsl, 1),
    entry("RMK=", f_remarks, 54),
    word("CAL=", 23, "", S(cal)),
    // Entry behaviour.
    num("TFG=", 0, 2, 0, 2, N(tfg)),
    num("DFA=", 0, 1, 1, 1, N(dfa)),
    word("KBJ=", wordmax, "", S(kbj)),
    num("CNO=", -3, 3, -3, -3, N(cno)),
    num("MLN=", 11, 26, 11, 26, N(mln)),
    num("DBZ=", 0, 1, 1, 1, N(dbz)),
    num("NBZ=", 0, 1, 1, 1, N(nbz)),
    num("UBZ=", 0, 1, 1, 1, N(ubz)),
    num("UPT=", 0, 1, 0, 0, N(upt)),
    num("MSP=", 0, 5, 2, 2, N(msp)),
    num("MWA=", 0, 5, 1, 1, N(mwa)),
    num("EPS=", 0, 1, 0, 0, N(eps)),
    // Contest rules.
    num("CWF=", 0, 1, 0, 0, N(cwf)),
    num("CCC=", 0, 2, 2, 2, N(ccc)),
    num("MMD=", 0, 11, 0, 3, N(mmd)),
    num("JCC=", 0, 2, 0, 2, N(jcc)),
    word("KEN=", 63, "0", S(ken)),
    digits("CWP=", 1, D(cwp)),
    digits("AMP=", 1, D(amp)),
    digits("CWB=", 2, D(cwb)),
    digits("AMB=", 2, D(amb)),
    // The record number of a dupetable entry has 16 bits; DOS memory set the old limit of 4000.
    // The valid exchanges, the period and the categories of entry (rules.h); none by default.
    row("MLT=", cfgkind::mlt),
    word("SUF=", 16, "", S(rules.exch.suffixes)),
    word("NSH=", wordmax, "", S(rules.exch.shape)),
    num("MLG=", 0, 1, 0, 0, N(rules.exch.guess)),
    num("IVP=", 0, 1, 0, 0, N(rules.exch.ivp)),
    row("PRD=", cfgkind::prd),
    row("CTG=", cfgkind::ctg),
    count("LSZ=", 100, 65535, 4000, 4000, [](cfgdata& c) -> int& { return c.lsz; }),
    // Log output.
    word("NEN=", 9, "ＸＸＸＸ", S(nen)),
    word("CST=", 35, "ＸＸＸＸＸＸＸＸ", S(cst)),
    num("LIN=", 54, 70, 70, 58, N(lin)),
    num("LFM=", 0, 160, -1, -1, N(lfm)),
    // Electronic log.
    line("Eop=", "運用者のコールサイン", S(email[e_op])),
    line("Ead=", "連絡先住所", S(email[e_ad])),
    line("Ete=", "電話番号", S(email[e_te])),
    line("Esm=", "局免許者の氏名（社団の名称）", S(email[e_sm])),
    line("Eem=", "電子メイルアドレス", S(email[e_em])),
    line("Ecl=", "局免許者の無線従事者資格", S(email[e_cl])),
    line("Epm=", "コンテスト中使用した最大空中線電力", S(email[e_pm])),
    line("Etk=", "定格出力or実測出力", S(email[e_tk])),
    line("Eml=", "運用者のコールサイン（氏名）及び無線従事者資格", S(email[e_ml])),
    line("Etn=", "登録クラブ番号", S(email[e_tn])),
    line("Eto=", "登録クラブ名称", S(email[e_to])),
    line("Ecy=", "著名", S(email[e_cy])),
    // Items of the electronic log R2, optional: its category code, place of operation, the
    // field day's coefficient and the comments.
    line("Ecc=", "参加部門種目コード", S(email[e_cc])),
    line("Epl=", "運用地", S(email[e_pl])),
    line("Efd=", "", S(email[e_fd])),
    line("Eco=", "", S(email[e_co])),
    // Items of R2.1, optional: the date of the first licence (the newcomer categories) and the
    // operator's age (the junior and senior categories).
    line("Eld=", "", S(email[e_ld])),
    line("Eag=", "", S(email[e_ag])),
    // CW.
    num("RSX=", -1, 12, -1, -1, N(rsx)),
    num("RSA=", 30, 600, 0, 0, N(rsa)),
    word("RSF=", wordmax, "#", S(rsf)),
    num("RSG=", 0, 1, 1, 1, N(rsg)),
    word("RSS=", wordmax, "", S(rss)),
    word("RSE=", wordmax, "", S(rse)),
    word("R01=", wordmax, "", S(rmem[0])),
    word("R02=", wordmax, "", S(rmem[1])),
    word("R03=", wordmax, "", S(rmem[2])),
    word("R04=", wordmax, "", S(rmem[3])),
    word("R05=", wordmax, "", S(rmem[4])),
    word("R06=", wordmax, "", S(rmem[5])),
    word("R07=", wordmax, "", S(rmem[6])),
    word("R08=", wordmax, "", S(rmem[7])),
    word("R09=", wordmax, "", S(rmem[8])),
    word("R0V=", wordmax, "", S(rmem[9])),
    word("R0W=", wordmax, "", S(rmem[10])),
    word("R0X=", wordmax, "", S(rmem[11])),
    word("R0Y=", wordmax, "", S(rmem[12])),
    word("R0Z=", wordmax, "", S(rmem[13])),
    // Conversion table.
    row("CNV=", cfgkind::cnv),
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
