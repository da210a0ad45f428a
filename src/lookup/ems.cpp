// EMS lists: the header checks and the binary search.
#include "lookup/ems.h"

#include <cstring>

#include "cfg/callpack.h"
#include "lookup/bytes.h"
#include "lookup/rofile.h"
#include "lookup/scramble.h"
#include "lookup/srcformat.h"
#include "term/sjtext.h"

namespace kob {

uint32_t ems_sum(const uint8_t* h, int end) {
  uint32_t sum = 0;
  for (int i = 0; i + 4 <= end; i += 4) sum += le32(h + i);
  return sum;
}

namespace {

constexpr int ems_probes = 40;
constexpr int ems_plain_least = 2 * ems_plain_line;  // the title and one station

}  // namespace

std::unique_ptr<emsctl> ems_open(const environment& env, std::string_view path, std::string& status) {
  auto c = std::make_unique<emsctl>();
  rofile f = rofile::open(env, path);
  if (!f) {
    status = "ＥＭＳファイルオープンエラー";
    return nullptr;
  }
  uint8_t h[emshdr::size]{};
  long got = f.read_at(0, h, sizeof h);
  bool signed_ = got == emshdr::size && std::memcmp(h + emshdr::signature, ems_signature, 4) == 0;
  // A plain list needs only its first lines: a short list of a few stations is still a list.
  if (got < 0 || (!signed_ && got < ems_plain_least) || (got < emshdr::size && signed_)) {
    status = "ＥＭＳファイル読込エラー";
    return nullptr;
  }
  c->path = std::string(path);
  int64_t size = f.size();
  if (size < 0) {
    status = "ＥＭＳファイルサイズ取得エラー";
    return nullptr;
  }
  if (!signed_) {
    for (int at : ems_plain_checks) {
      if (at + 1 >= got) break;  // a list of one station has two lines to check
      if (h[at] != '\r' || h[at + 1] != '\n') {
        status = "ＥＭＳ形式エラー";
        return nullptr;
      }
    }
    c->kind = 0;
    c->count = static_cast<uint32_t>(size / ems_plain_line - 1);
    c->first = ems_plain_line;
    c->title.assign(reinterpret_cast<const char*>(h), ems_plain_text);
    status.clear();
    return c;
  }
  c->kind = 1;
  c->count = le32(h + emshdr::count);
  c->first = le32(h + emshdr::first);
  c->seed = le32(h + emshdr::sum1);
  c->title.assign(reinterpret_cast<const char*>(h + emshdr::title), ems_plain_text);
  if (ems_sum(h, emshdr::sum1) != le32(h + emshdr::sum1)) {
    status = "ＥＭＳファイルが壊れています(1)";
    return nullptr;
  }
  if (ems_sum(h, emshdr::sum2) != le32(h + emshdr::sum2)) {
    status = "ＥＭＳファイルが壊れています(2)";
    return nullptr;
  }
  if (le32(h + emshdr::version) / 100 != ems_version) {
    status = "ＥＭＳバージョンエラー";
    return nullptr;
  }
  if (static_cast<uint64_t>(size) < c->first ||
      (static_cast<uint64_t>(size) - c->first) / ems_binary_record != c->count) {
    status = "ＥＭＳファイル破損（サイズエラー）";
    return nullptr;
  }
  status.clear();
  return c;
}

int ems_find(std::unique_ptr<emsctl>& c, const environment& env, std::string_view call,
             std::string& out, std::string& status) {
  out.assign(25, '\0');
  if (!c) {
    status = "ＥＭＳファイルがオープンされていません。";
    return -1;
  }
  rofile f = rofile::open(env, c->path);
  if (!f) {
    status = "ＥＭＳファイルオープンエラー";
    c.reset();
    return -1;
  }
  if (c->count == 0) {
    status = "検索するデータが有りません。";
    return -1;
  }
  std::string key = padcopy(call, 6);
  key.resize(6, ' ');
  uint32_t packed = callpack(key);
  int recsize = c->kind == 0 ? ems_plain_line : ems_binary_record;
  int64_t low = 0, high = static_cast<int64_t>(c->count) - 1;
  for (int probe = 0; probe < ems_probes; ++probe) {
    if (low > high) return 0;
    int64_t mid = (low + high) / 2;
    uint8_t r[ems_plain_line];
    long got = f.read_at(c->first + static_cast<uint64_t>(mid) * recsize, r, recsize);
    if (got != recsize) {
      status = got < 0 ? "ＥＭＳファイルシークエラー" : "ＥＭＳファイル読込エラー";
      return -1;
    }
    int cmp;
    if (c->kind == 0) {
      cmp = std::memcmp(r, key.data(), 6);
    } else {
      uint32_t k = le32(r + emsrec::call);
      cmp = k < packed ? -1 : k > packed ? 1 : 0;
    }
    if (cmp == 0) {
      if (c->kind == 0) {
        out.assign(reinterpret_cast<const char*>(r), ems_plain_text);
      } else {
        scrambler g{le32(r + emsrec::call) ^ c->seed};
        g.apply(r + emsrec::name, emsrec::words);
        out = callunpack(le32(r + emsrec::call));
        out.append(reinterpret_cast<const char*>(r + emsrec::name), 12);
        out += callunpack(le32(r + emsrec::code));
      }
      status.clear();
      return static_cast<int>(mid + 1);
    }
    if (cmp > 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

}  // namespace kob
