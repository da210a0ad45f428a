// The ADIF 3.1 exports of every record not deleted: the .ADI file in ASCII, its text fields
// transliterated where a rule exists and left out where none does, and the ADX file in UTF-8
// XML with the international fields beside the ASCII ones.
#include <charconv>
#include <cstdint>
#include <cstring>

#include "logstore/logline.h"
#include "output/export.h"
#include "output/romaji.h"

namespace kob {
namespace {

constexpr const char* adif_version = "3.1.4";

// The log's mode words as ADIF's modes, with the submode ADIF asks for where the mode is one.
struct moderow {
  std::string_view logged;
  std::string_view mode;
  std::string_view submode;
};
constexpr moderow modes[] = {
    {"CW", "CW", ""},      {"SSB", "SSB", ""},   {"LSB", "SSB", "LSB"}, {"USB", "SSB", "USB"},
    {"AM", "AM", ""},      {"FM", "FM", ""},     {"RTT", "RTTY", ""},   {"RTY", "RTTY", ""},
    {"RY", "RTTY", ""},    {"FT8", "FT8", ""},   {"FT4", "MFSK", "FT4"}, {"PSK", "PSK", "PSK31"},
    {"JT6", "JT65", ""},   {"SST", "SSTV", ""},  {"ATV", "ATV", ""},    {"DV", "DIGITALVOICE", "DSTAR"},
    {"C4F", "DIGITALVOICE", "C4FM"},
};

const moderow* moderow_of(std::string_view logged) {
  for (const moderow& m : modes)
    if (m.logged == logged) return &m;
  return nullptr;
}

// HAMLOG's QSL mark as ADIF's sent status and route: "J" is a card to go through the JARL
// bureau (queued), "N" no card; a blank says nothing.
struct qslrow {
  std::string_view mark, sent, via;
};
constexpr qslrow qslmarks[] = {{"J", "Q", "B"}, {"N", "N", ""}};

// n as width digits, zeros in front.
void put_digits(char* at, int n, int width) {
  for (int i = width - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
}

// One field of a record: its value as the log holds it (Shift-JIS), and the name of its
// international form when ADIF has one (the text may then be other than ASCII).
struct adiffield {
  std::string_view name;
  std::string_view value;
  std::string_view intl;
};

// Each field of a record that has a value, in the files' order, to put.
template <class F>
void each_field(const exportqso& q, F&& put) {
  auto add = [&put](std::string_view name, std::string_view value, std::string_view intl = {}) {
    if (!value.empty()) put(adiffield{name, value, intl});
  };
  add("CALL", q.call);
  if (q.timeok) {
    char date[8], time[4];
    put_digits(date, q.when.year, 4);
    put_digits(date + 4, q.when.month, 2);
    put_digits(date + 6, q.when.day, 2);
    put_digits(time, q.when.hour, 2);
    put_digits(time + 2, q.when.minute, 2);
    add("QSO_DATE", {date, sizeof date});
    add("TIME_ON", {time, sizeof time});
  }
  add("BAND", adif_band(q.band));
  if (q.hz > 0) add("FREQ", mhz_text(q.hz));
  if (const moderow* m = moderow_of(q.mode)) {
    add("MODE", m->mode);
    add("SUBMODE", m->submode);
  } else {
    add("MODE", q.mode);
  }
  add("RST_SENT", q.hisrst);
  add("RST_RCVD", q.myrst);
  add("STX_STRING", q.sent);
  add("SRX_STRING", q.rcvd);
  add("NAME", q.name, "NAME_INTL");
  add("QTH", q.qth, "QTH_INTL");
  add("GRIDSQUARE", q.grid);
  add("CNTY", q.code);
  for (const qslrow& r : qslmarks) {
    if (q.qsl != r.mark) continue;
    add("QSL_SENT", r.sent);
    add("QSL_SENT_VIA", r.via);
  }
  add("COMMENT", q.remarks, "COMMENT_INTL");
}

// Every byte from 0x20 to 0x7E; eight at a time: a byte below 0x20 borrows into its top bit,
// 0x7F carries into it, one from 0x80 has it (a borrow or carry only comes out of such a byte).
bool printable_ascii(std::string_view s) {
  constexpr uint64_t ones = 0x0101010101010101, tops = 0x8080808080808080;
  size_t i = 0;
  for (uint64_t w; i + 8 <= s.size(); i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (((w - 0x20 * ones) | (w + ones) | w) & tops) return false;
  }
  for (; i < s.size(); ++i)
    if (s[i] < 0x20 || s[i] >= 0x7F) return false;
  return true;
}

// The ASCII form of a field: as it stands, its full-width letters and digits made ASCII, or the
// kana of a text field as romaji; nullopt when no rule gives one. A form other than the value
// itself is kept in held.
std::optional<std::string_view> ascii_form(const adiffield& f, std::string& held) {
  if (printable_ascii(f.value)) return f.value;
  std::optional<std::string> a = ascii_only(f.value);
  if (!a && !f.intl.empty()) a = romaji_of(f.value);
  if (!a) return std::nullopt;
  held = std::move(*a);
  return held;
}

void adi_field(std::string& out, std::string_view name, std::string_view value) {
  // The tag made apart and appended whole: each append to the file's text has its cost.
  char tag[64];
  name = name.substr(0, sizeof tag - 24);
  tag[0] = '<';
  std::memcpy(tag + 1, name.data(), name.size());
  char* at = tag + 1 + name.size();
  *at++ = ':';
  at = std::to_chars(at, tag + sizeof tag - 1, value.size()).ptr;
  *at++ = '>';
  out.append(tag, static_cast<size_t>(at - tag));
  out += value;
  out += ' ';
}

// Text for XML: the five characters of markup as entities, control bytes (which XML 1.0 does
// not allow) as blanks.
std::string xml_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
    }
  }
  return out;
}

void adx_field(std::string& out, std::string_view name, std::string_view value) {
  out += "      <";
  out += name;
  out += '>';
  out += xml_text(value);
  out += "</";
  out += name;
  out += ">\n";
}

// Each record not deleted, in record order, to put as a qso.
template <class F>
void each_record(const logrun& run, const khztable& khz, F&& put) {
  for (size_t n = 1; n <= run.recs.lines.size(); ++n) {
    exportqso q = export_qso(run.recs.lines[n - 1], static_cast<int>(n), khz);
    if (q.csd != 'D') put(q);
  }
}

// The fields that the ASCII file leaves out (no ASCII form), counted before the records are
// written, as the header that comes first tells their number: a record whose 200 columns are all
// printable ASCII has none.
size_t left_out_count(const logrun& run, const khztable& khz) {
  size_t n = 0;
  std::string held;
  for (size_t i = 0; i < run.recs.lines.size(); ++i) {
    std::string_view line = run.recs.lines[i];
    if (line.size() > logline_width && printable_ascii(line.substr(0, logline_width))) continue;
    exportqso q = export_qso(line, static_cast<int>(i) + 1, khz);
    if (q.csd == 'D') continue;
    each_field(q, [&](const adiffield& f) { n += !ascii_form(f, held); });
  }
  return n;
}

// The file's text made piece by piece: each piece goes to the file once it is this long, so that
// the records' text is never held whole.
class textpieces {
 public:
  explicit textpieces(logrun& run) : run_(run) { text_.reserve(piece + piece / 4); }
  // The text to add to; what is there already goes to the file first once it is a piece.
  std::string& text() {
    if (text_.size() >= piece) flush();
    return text_;
  }
  // The rest to the file (a failure to write stops the run, so never from a destructor).
  void flush() {
    if (!text_.empty()) out_text(run_.ch, text_, msg_export_write);
    text_.clear();
  }

 private:
  static constexpr size_t piece = 1 << 16;
  logrun& run_;
  std::string text_;
};

// Each record's text, made by make(qso, text, held) where held keeps a field's ASCII form, into
// the file's pieces.
template <class F>
void records_text(logrun& run, const khztable& khz, F&& make) {
  textpieces out(run);
  std::string held;
  each_record(run, khz, [&](const exportqso& q) { make(q, out.text(), held); });
  out.flush();
}

}  // namespace

void adif_write(logrun& run, const exportinfo& info, const khztable& khz) {
  // The header's free text tells a reader what the ASCII file could not hold.
  size_t left_out = left_out_count(run, khz);
  std::string head = std::string(info.program) + " contest log\n";
  head += "ASCII only: half-width kana in NAME, QTH and COMMENT are written in romaji";
  head += left_out ? "; " + std::to_string(left_out) + " fields with other characters (kanji) are left out, the ADX file holds them.\n"
                   : ".\n";
  adi_field(head, "ADIF_VER", adif_version);
  adi_field(head, "PROGRAMID", info.program);
  adi_field(head, "PROGRAMVERSION", info.version);
  head += "<EOH>\n";
  out_text(run.ch, head, msg_export_write);
  records_text(run, khz, [](const exportqso& q, std::string& s, std::string& held) {
    each_field(q, [&](const adiffield& f) {
      if (std::optional<std::string_view> a = ascii_form(f, held)) adi_field(s, f.name, *a);
    });
    s += "<EOR>\n";
  });
}

void adx_write(logrun& run, const exportinfo& info, const khztable& khz) {
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n  <HEADER>\n";
  head += "    <ADIF_VER>" + std::string(adif_version) + "</ADIF_VER>\n";
  head += "    <PROGRAMID>" + xml_text(info.program) + "</PROGRAMID>\n";
  head += "    <PROGRAMVERSION>" + xml_text(info.version) + "</PROGRAMVERSION>\n";
  head += "  </HEADER>\n  <RECORDS>\n";
  out_text(run.ch, head, msg_export_write);
  records_text(run, khz, [](const exportqso& q, std::string& s, std::string& held) {
    s += "    <RECORD>\n";
    each_field(q, [&](const adiffield& f) {
      std::optional<std::string_view> a = ascii_form(f, held);
      if (a) adx_field(s, f.name, *a);
      // The text as logged, where the ASCII form is not all of it.
      if (!f.intl.empty() && a != f.value) adx_field(s, f.intl, utf8_of(f.value));
    });
    s += "    </RECORD>\n";
  });
  out_text(run.ch, "  </RECORDS>\n</ADX>\n", msg_export_write);
}

}  // namespace kob
