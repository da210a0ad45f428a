// Writers of user lists and EMS lists.
#include "stationfiles/listwrite.h"

#include <algorithm>
#include <cstring>

#include "cfg/callpack.h"
#include "lookup/bytes.h"
#include "lookup/scramble.h"
#include "lookup/srcformat.h"

namespace kob::stationfiles {
namespace {

std::string fixed(const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

void put_u32(std::string& out, size_t at, uint32_t v) { put32(reinterpret_cast<uint8_t*>(&out[at]), v); }

}  // namespace

std::string userlist_text(const std::string& title, const std::vector<liststation>& s) {
  std::string out = title + "\r\n";
  out += "; call  name        code  QTH\r\n";
  for (const liststation& x : s)
    out += "'" + fixed(x.call, 6) + fixed(x.name, 12) + fixed(x.code, 6) + fixed(x.qth, 28) + x.rest +
           "\r\n";
  return out;
}

std::string userlist_header(int kind, const std::string& title) {
  std::string h(src_binary_read, '\0');
  auto* b = reinterpret_cast<uint8_t*>(h.data());
  if (kind == src_kind1) {
    for (int i = 0; i < src_titlew; ++i)
      b[i] = static_cast<uint8_t>(~static_cast<uint8_t>((i < static_cast<int>(title.size()) ? title[i] : ' ') + 1));
    put16(b + src_kind1_sig1, src_kind1_word1);
    put16(b + src_kind1_sig2, src_kind1_word2);
  } else {
    std::memcpy(b, fixed(title, src_titlew).data(), src_titlew);
    put16(b + src_binary_sig1, kind == src_kind2 ? src_kind2_word1 : src_kind3_word1);
    put16(b + src_binary_sig2, kind == src_kind2 ? src_kind2_word2 : src_kind3_word2);
  }
  return h;
}

std::string userlist_binary(const std::string& title, const std::vector<liststation>& s,
                            uint32_t seed, uint32_t codebase) {
  std::string out = userlist_header(src_binary, title);
  size_t sub = out.size();
  put_u32(out, src_binary_subhdr, static_cast<uint32_t>(sub));
  out.append(srcsub::size, '\0');
  uint32_t first = static_cast<uint32_t>(out.size());
  put_u32(out, sub + srcsub::first, first);
  put_u32(out, sub + srcsub::seed, seed);
  put_u32(out, sub + srcsub::codebase, codebase);
  for (const liststation& x : s) {
    std::string var = (fixed(x.qth, 28) + x.rest).substr(0, src3rec::maxsize - src3rec::fixed);
    int len = src3rec::fixed + static_cast<int>(var.size());
    uint8_t r[src3rec::maxsize]{};
    uint32_t call = callpack(x.call);
    put32(r + src3rec::call, call);
    put32(r + src3rec::code, callpack(x.code) + codebase);
    std::memcpy(r + src3rec::name, fixed(x.name, 12).data(), 12);
    std::memcpy(r + src3rec::var, var.data(), var.size());
    scrambler g{call + seed};
    g.apply(r + src3rec::name, src3rec::namewords);
    g.apply(r + src3rec::var, static_cast<int>(var.size()) / 2);
    r[src3rec::length] = static_cast<uint8_t>(len ^ r[src3rec::lengthkey]);
    out.append(reinterpret_cast<const char*>(r), static_cast<size_t>(len));
  }
  return out;
}

std::string ems_plain(const std::string& title, std::vector<liststation> s) {
  for (liststation& x : s) x.call = fixed(x.call, 6);
  std::stable_sort(s.begin(), s.end(), [](const liststation& a, const liststation& b) {
    return std::memcmp(a.call.data(), b.call.data(), 6) < 0;
  });
  std::string out = fixed(title, ems_plain_text) + "\r\n";
  for (const liststation& x : s) out += x.call + fixed(x.name, 12) + fixed(x.code, 6) + "\r\n";
  return out;
}

std::string ems_binary(const std::string& title, std::vector<liststation> s, uint32_t version) {
  std::stable_sort(s.begin(), s.end(), [](const liststation& a, const liststation& b) {
    return callpack(a.call) < callpack(b.call);
  });
  std::string h(emshdr::size, '\0');
  auto* b = reinterpret_cast<uint8_t*>(h.data());
  std::memcpy(b + emshdr::title, fixed(title, ems_plain_text).data(), ems_plain_text);
  std::memcpy(b + emshdr::signature, ems_signature, 4);
  put32(b + emshdr::first, emshdr::size);
  put32(b + emshdr::version, version);
  uint32_t seed = ems_sum(b, emshdr::sum1);
  put32(b + emshdr::sum1, seed);
  put32(b + emshdr::count, static_cast<uint32_t>(s.size()));
  put32(b + emshdr::sum2, ems_sum(b, emshdr::sum2));
  std::string out = h;
  for (const liststation& x : s) {
    uint8_t r[ems_binary_record];
    uint32_t call = callpack(x.call);
    put32(r + emsrec::call, call);
    std::memcpy(r + emsrec::name, fixed(x.name, 12).data(), 12);
    put32(r + emsrec::code, callpack(x.code));
    scrambler g{call ^ seed};
    g.apply(r + emsrec::name, emsrec::words);
    out.append(reinterpret_cast<const char*>(r), sizeof r);
  }
  return out;
}

}  // namespace kob::stationfiles
