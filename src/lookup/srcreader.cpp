// User-list source files: recognising the kind, walking the records, reading one record's text.
#include "lookup/srcreader.h"

#include "cfg/callpack.h"
#include "lookup/bytes.h"
#include "lookup/scramble.h"

namespace kob {
namespace {

constexpr int title_linemax = 255;
constexpr int dos_eof = 0x1A;

// One text line as DOS text mode reads it: up to LF, a 0x1A ends the text. At most max bytes are
// kept (without the line end); false when nothing was left to read.
bool text_line(seqreader& rd, std::string& line, size_t max) {
  line.clear();
  int c = rd.get();
  if (c < 0 || c == dos_eof) return false;
  while (c >= 0 && c != dos_eof && c != '\n') {
    if (line.size() < max) line += static_cast<char>(c);
    c = rd.get();
  }
  if (c == dos_eof) rd.seek(rd.pos() - 1);  // the end stays the end
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void open_reader(srcctx& s, uint64_t at) {
  if (!s.rd) s.rd = std::make_unique<seqreader>(s.file, at);
  s.rd->seek(at);
}

}  // namespace

void src_close(srcctx& s) {
  s.rd.reset();
  s.file.close();
}

int src_open(srcctx& s, const environment& env, std::string_view path) {
  src_close(s);
  s = srcctx{};
  rofile f = rofile::open(env, path);
  if (!f) return -1;
  uint8_t h[src_binary_read]{};
  long got = f.read_at(0, h, sizeof h);
  if (got < src_kind1_head) return -2;
  s.path = std::string(path);
  if (le16(h + src_kind1_sig1) == src_kind1_word1 && le16(h + src_kind1_sig2) == src_kind1_word2) {
    s.kind = src_kind1;
    for (int i = 0; i < src_titlew; ++i) s.title += static_cast<char>(static_cast<uint8_t>(~h[i]) - 1);
    s.first = src_kind1_head;
  } else {
    if (got < src_binary_head) return -2;
    uint16_t w1 = le16(h + src_binary_sig1), w2 = le16(h + src_binary_sig2);
    if ((w1 == src_kind2_word1 && w2 == src_kind2_word2) ||
        (w1 == src_kind3_word1 && w2 == src_kind3_word2)) {
      s.kind = w1 == src_kind2_word1 ? src_kind2 : src_binary;
      s.title.assign(reinterpret_cast<const char*>(h), src_titlew);
      uint8_t sub[srcsub::size];
      if (got < src_binary_read) return -2;
      if (f.read_at(le32(h + src_binary_subhdr), sub, sizeof sub) != srcsub::size) return -2;
      s.first = le32(sub + srcsub::first);
      s.seed = le32(sub + srcsub::seed);
      s.codebase = le32(sub + srcsub::codebase);
    } else {
      s.kind = src_text;
      s.file = std::move(f);
      open_reader(s, 0);
      std::string line;
      if (!text_line(*s.rd, line, title_linemax)) {
        src_close(s);
        return -2;
      }
      s.title = line.substr(0, src_titlew);
      s.first = 0;
      open_reader(s, 0);
      return 0;
    }
  }
  s.file = std::move(f);
  open_reader(s, s.first);
  return 0;
}

int src_reopen(srcctx& s, const environment& env) {
  src_close(s);
  s.file = rofile::open(env, s.path);
  if (!s.file) return -1;
  open_reader(s, s.first);
  return 0;
}

int src_next(srcctx& s, std::string& call, uint64_t& pos) {
  if (!s.file || !s.rd) return 0;
  seqreader& rd = *s.rd;
  if (s.kind == src_text) {
    std::string line;
    for (;;) {
      pos = rd.pos();
      if (!text_line(rd, line, src_textmax)) {
        src_close(s);
        return 0;
      }
      if (!line.empty() && line[0] == src_text_mark) break;
    }
    call = line.substr(1, 6);
    call.resize(6, ' ');
    return 1;
  }
  if (s.kind == src_binary) {
    pos = rd.pos();
    uint8_t b[src3rec::fixed];
    if (rd.read(b, sizeof b) != src3rec::fixed) {
      src_close(s);
      return 0;
    }
    call = callunpack(le32(b + src3rec::call));
    int len = b[src3rec::length] ^ b[src3rec::lengthkey];
    if (len < src3rec::fixed || len > src3rec::maxsize) return -1;
    rd.seek(rd.pos() + static_cast<uint64_t>(len - src3rec::fixed));
    return 1;
  }
  // Kinds 1 and 2 hold no user list: nothing to walk.
  src_close(s);
  return 0;
}

int src_read(srcctx& s, uint64_t pos, std::string& text) {
  text.clear();
  if (!s.file || !s.rd) return -1;
  seqreader& rd = *s.rd;
  if (pos != 0) rd.seek(pos);
  if (s.kind == src_text) {
    std::string line;
    if (!text_line(rd, line, src_textmax)) {
      src_close(s);
      return -3;
    }
    if (line.empty() || line[0] != src_text_mark) return -4;
    text = line;
    return 0;
  }
  if (s.kind != src_binary) return -3;
  uint8_t b[src3rec::maxsize];
  if (rd.read(b, src3rec::fixed) != src3rec::fixed) return -3;
  int len = b[src3rec::length] ^ b[src3rec::lengthkey];
  if (len < src3rec::fixed || len > src3rec::maxsize) return -1;
  int varlen = len - src3rec::fixed;
  if (rd.read(b + src3rec::fixed, static_cast<size_t>(varlen)) != varlen) return -1;
  uint32_t call = le32(b + src3rec::call);
  scrambler g{call + s.seed};
  g.apply(b + src3rec::name, src3rec::namewords);
  g.apply(b + src3rec::var, varlen / 2);
  text = "'";
  text += callunpack(call);
  text.append(reinterpret_cast<const char*>(b + src3rec::name), 12);
  text += callunpack(le32(b + src3rec::code) - s.codebase);
  text.append(reinterpret_cast<const char*>(b + src3rec::var), static_cast<size_t>(varlen));
  return varlen == 0 ? 1 : 0;
}

}  // namespace kob
