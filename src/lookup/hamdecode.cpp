// The coded fields of a HAMLOG record as text, and the header of its database files.
#include "lookup/hamdecode.h"

#include <cstdio>

#include "lookup/bytes.h"
#include "lookup/hamformat.h"

namespace kob {

dbsheader dbsheader_read(const uint8_t* b) {
  dbsheader h;
  h.version = b[dbshdr::version];
  h.year = b[dbshdr::year];
  h.month = b[dbshdr::month];
  h.day = b[dbshdr::day];
  h.count = le32(b + dbshdr::count);
  h.hdrsize = le16(b + dbshdr::hdrsize);
  h.recsize = le16(b + dbshdr::recsize);
  return h;
}

void dbsheader_put(const dbsheader& h, uint8_t* b) {
  b[dbshdr::version] = h.version;
  b[dbshdr::year] = h.year;
  b[dbshdr::month] = h.month;
  b[dbshdr::day] = h.day;
  put32(b + dbshdr::count, h.count);
  put16(b + dbshdr::hdrsize, h.hdrsize);
  put16(b + dbshdr::recsize, h.recsize);
}

namespace {

void two_digits(std::string& out, unsigned v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string hamrec_date(const uint8_t* ymd) {
  std::string out;
  two_digits(out, ymd[0] & 0x7F);
  two_digits(out, ymd[1]);
  two_digits(out, ymd[2]);
  return out;
}

std::string hamrec_time(const uint8_t* hm) {
  std::string out;
  two_digits(out, hm[0]);
  two_digits(out, hm[1] & 0x7F);
  out += (hm[1] & hamminute_utc) ? 'U' : 'J';
  return out;
}

std::string hamfreq_decode(const uint8_t* f, int width) {
  constexpr int textw = 7;
  if (width < 0) width = 0;
  if (width > textw) width = textw;
  std::string t(textw, ' ');
  if (!(f[3] & hamfreq_number)) {
    for (int i = 0; i < 4; ++i) t[i] = static_cast<char>(f[i]);
  } else {
    unsigned v = f[3] & 0x7F;
    unsigned s = v >> 3, p = v & 7;
    long number = f[0] | f[1] << 8 | f[2] << 16;
    // Eight digits do not fit the seven-character text: the text keeps its first seven.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%-7ld", number);
    t.assign(buf, textw);
    if (s < 4) {
      for (int i = 6; i >= 4 && static_cast<uint8_t>(t[i]) <= '0'; --i)
        if (t[i] == '0') t[i] = ' ';
    } else if (s <= 5) {
      t[6] = ' ';
      if (s == 4) t[5] = ' ';
    }
    if (p < textw) t[p] = '.';
  }
  if (width > 0 && t[width - 1] == '.') t[width - 1] = ' ';
  t.resize(width);
  return t;
}

}  // namespace kob
