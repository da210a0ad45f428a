// The terminal key decoder.
#include "platform/keydecoder.h"

#include <algorithm>
#include <vector>

#include "platform/keytables.h"
#include "platform/sjis.h"

namespace kob {
namespace {

using namespace keytab;

constexpr int max_sequence = 64;

// kitty's modifier keys and the shift bit each stands for; 0 for those the console lacks.
struct modkey {
  int cp;
  unsigned bit;
};
constexpr modkey modkeys[] = {
    {57441, shiftbit::shift}, {57442, shiftbit::ctrl}, {57443, shiftbit::grph}, {57444, 0},
    {57445, 0},               {57446, 0},              {57447, shiftbit::shift}, {57448, shiftbit::ctrl},
    {57449, shiftbit::grph},  {57450, 0},              {57451, 0},              {57452, 0},
    {57453, 0},               {57454, 0},              {57358, 0},              {57359, 0},
    {57360, 0},               {57361, 0},              {57363, 0},
};

// The xterm and kitty modifier field (value - 1) as console shift bits.
unsigned tomods(unsigned m) {
  return (m & 1 ? shiftbit::shift : 0) | (m & 2 ? shiftbit::grph : 0) | (m & 4 ? shiftbit::ctrl : 0);
}

// Parameters of a CSI sequence: fields split by ";", sub-fields by ":"; -1 where one is empty.
std::vector<std::vector<int>> fields(const std::string& p) {
  std::vector<std::vector<int>> out(1, std::vector<int>(1, -1));
  for (char c : p) {
    if (c == ';') {
      out.emplace_back(1, -1);
    } else if (c == ':') {
      out.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back().back();
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 0x10FFFF + 1);
    }
  }
  return out;
}

int field(const std::vector<std::vector<int>>& f, size_t i, size_t j, int missing) {
  if (i >= f.size() || j >= f[i].size() || f[i][j] < 0) return missing;
  return f[i][j];
}

std::string utf8of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace

int keydecoder::next(int wait_ms) {
  if (back_ >= 0) {
    int b = back_;
    back_ = -1;
    return b;
  }
  return tty_.readbyte(wait_ms);
}

int keydecoder::poll(int wait_ms) {
  if (queue_.empty()) {
    for (int b = next(wait_ms); b >= 0; b = next(0)) {
      decode(b);
      if (!queue_.empty()) break;
    }
  }
  if (queue_.empty()) {
    // Nothing waiting: the key that carried a modifier has been processed.
    current_ = 0;
    current_help_ = false;
    return -1;
  }
  keybyte k = queue_.front();
  queue_.pop_front();
  current_ = k.mods;
  current_help_ = k.help;
  return k.b;
}

void keydecoder::pump() {
  for (int b = next(0); b >= 0; b = next(0)) decode(b);
}

unsigned keydecoder::shiftstate() {
  return (events_ ? held_ : 0) | current_ | (kana_ ? shiftbit::kana : 0) | (caps_ ? shiftbit::caps : 0);
}

bool keydecoder::helpdown() { return enddown_ || current_help_; }

std::optional<std::pair<int, int>> keydecoder::cursor_report() {
  auto r = cpr_;
  cpr_.reset();
  return r;
}

void keydecoder::refuse() {
  ++refusals_;
  bz_.on();
  bz_.off();
}

void keydecoder::pushbytes(std::string_view bytes, unsigned mods, bool help) {
  for (char c : bytes) push(static_cast<uint8_t>(c), mods, help);
}

void keydecoder::decode(int b) {
  if (b == 0x1b) {
    escape();
  } else if (b >= 0x80) {
    utf8(static_cast<uint8_t>(b), 0);
  } else {
    plain(static_cast<uint8_t>(b), 0);
  }
}

void keydecoder::plain(uint8_t b, unsigned mods) {
  switch (b) {
    case 0x7f:
    case 0x08:
      emitkey(bs, 0, mods);
      return;
    case 0x09:
      emitkey(tab, 0, mods);
      return;
    case 0x0d:
      emitkey(ret, 0, mods);
      return;
    case 0x0b:
      if ((mods & shiftbit::grph) != 0) {
        kana_ = !kana_;
        return;
      }
      break;
    default:
      break;
  }
  if (b >= 0x20) {
    text(static_cast<char>(b), mods);
  } else {
    push(b, mods | (b >= 1 && b <= 26 && b != 0x0a ? shiftbit::ctrl : 0));
  }
}

void keydecoder::text(char c, unsigned mods) {
  if (kana_) {
    bool shifted = false;
    if (char base = jis_base(c, shifted)) {
      if (uint8_t k = kana_for(base, shifted)) {
        push(k, mods | (shifted ? shiftbit::shift : 0));
        return;
      }
    }
  }
  push(static_cast<uint8_t>(c), mods | (c >= 'A' && c <= 'Z' ? shiftbit::shift : 0));
}

void keydecoder::codepoint(uint32_t cp, unsigned mods) {
  if (cp < 0x80) {
    plain(static_cast<uint8_t>(cp), mods);
    return;
  }
  std::string sj;
  if (cp > 0x10FFFF || !utf8_to_sjis(utf8of(cp), sj) || sj.empty()) {
    refuse();
    return;
  }
  pushbytes(sj, mods);
}

void keydecoder::utf8(uint8_t first, unsigned mods) {
  int len = first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
          : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
  if (len == 0) {
    refuse();
    return;
  }
  std::string u(1, static_cast<char>(first));
  while (static_cast<int>(u.size()) < len) {
    int b = next(sequence_ms);
    if (b < 0x80 || b > 0xBF) {
      if (b >= 0) back_ = b;  // the start of the next key
      refuse();
      return;
    }
    u += static_cast<char>(b);
  }
  std::string sj;
  if (!utf8_to_sjis(u, sj) || sj.empty()) {
    refuse();
    return;
  }
  pushbytes(sj, mods);
}

void keydecoder::escape() {
  int b = next(sequence_ms);
  if (b < 0) {
    emitkey(esc, 0, 0);
  } else if (b == '[') {
    csi();
  } else if (b == 'O') {
    int f = next(sequence_ms);
    if (f < 0) {
      text('O', shiftbit::grph);
    } else if (const seqrow* r = findseq('O', 0, static_cast<char>(f))) {
      emitkey(r->key, r->ch, 0);
    }
  } else if (b == 0x1b) {
    emitkey(esc, 0, shiftbit::grph);
  } else if (b >= 0x80) {
    utf8(static_cast<uint8_t>(b), shiftbit::grph);
  } else {
    plain(static_cast<uint8_t>(b), shiftbit::grph);
  }
}

void keydecoder::csi() {
  int b = next(sequence_ms);
  if (b < 0) {
    text('[', shiftbit::grph);
    return;
  }
  if (b == '[') {  // the Linux console's F1..F5
    int f = next(sequence_ms);
    if (f < 0) return;
    if (const seqrow* r = findseq('L', 0, static_cast<char>(f))) emitkey(r->key, r->ch, 0);
    return;
  }
  std::string params;
  while (b < 0x40 || b > 0x7e) {
    // A sequence cut short is dropped whole; one too long is read to its end and dropped, so
    // neither turns into typed text.
    if (b < 0x20) {
      if (b == 0x1b) back_ = b;
      return;
    }
    if (static_cast<int>(params.size()) <= max_sequence) params += static_cast<char>(b);
    b = next(sequence_ms);
    if (b < 0) return;
  }
  if (static_cast<int>(params.size()) <= max_sequence) dispatch(params, static_cast<char>(b));
}

void keydecoder::dispatch(const std::string& p, char final) {
  if (!p.empty() && p[0] == '<') {
    if (final == 'M' || final == 'm') {
      auto f = fields(p);
      mousereport(field(f, 0, 0, 0), field(f, 1, 0, 1), field(f, 2, 0, 1), final == 'm');
    }
    return;
  }
  if (p.empty() && final == 'M') {  // X10 form: three bytes, each 32 plus the value
    int cb = next(sequence_ms), cx = next(sequence_ms), cy = next(sequence_ms);
    if (cb < 32 || cx < 32 || cy < 32) return;
    mousereport(cb - 32, cx - 32, cy - 32, ((cb - 32) & 3) == 3);
    return;
  }
  if (!p.empty() && (p[0] == '?' || p[0] == '>' || p[0] == '=')) {
    if (p[0] == '?' && final == 'u') kitty_flags_ = field(fields(p.substr(1)), 0, 0, 0);
    if (p[0] == '?' && final == 'c') {
      device_attributes_ = true;
      // A terminal answers in the order it was asked: a cursor report not in by now never comes,
      // and a SHIFT+F3 typed later is a key.
      expect_cpr_ = false;
    }
    return;  // replies to the renderer's queries
  }
  auto f = fields(p);
  if (final == 'R' && expect_cpr_) {
    expect_cpr_ = false;
    cpr_ = std::make_pair(field(f, 0, 0, 1), field(f, 1, 0, 1));
    return;
  }
  int num = field(f, 0, 0, 0);
  unsigned m = static_cast<unsigned>(std::max(field(f, 1, 0, 1), 1) - 1);
  int event = field(f, 1, 1, 1);
  if (f.size() > 1 && f[1].size() > 1) events_ = true;
  if (final == 'u') {
    caps_ = (m & 64) != 0;
    std::string txt;
    for (size_t j = 0; f.size() > 2 && j < f[2].size(); ++j)
      if (f[2][j] > 0) txt += utf8of(static_cast<uint32_t>(f[2][j]));
    kittykey(num, field(f, 0, 1, -1), m, event, txt);
    return;
  }
  if (final == '~' && num == 27) {  // modifyOtherKeys
    kittykey(field(f, 2, 0, 0), -1, m, 1, {});
    return;
  }
  const seqrow* r = findseq('[', num, final);
  if (!r) return;
  if (r->key == help && events_) enddown_ = event != 3;
  if (event == 3) return;
  emitkey(r->key, r->ch, tomods(m) | (final == 'Z' ? shiftbit::shift : 0));
}

void keydecoder::kittykey(int cp, int shifted, unsigned m, int event, const std::string& txt) {
  for (const modkey& k : modkeys) {
    if (k.cp != cp) continue;
    events_ = true;
    if (event == 3) {
      held_ &= ~k.bit;
    } else {
      held_ |= k.bit;
    }
    return;
  }
  unsigned mods = tomods(m);
  if (const cprow* r = findcp(cp)) {
    if (r->key == help && events_) enddown_ = event != 3;
    if (event != 3) emitkey(r->key, r->ch, mods);
    return;
  }
  if (event == 3 || (cp <= 0 && txt.empty())) return;
  if ((mods & (shiftbit::ctrl | shiftbit::grph)) == (shiftbit::ctrl | shiftbit::grph) && (cp == 'k' || cp == 'K')) {
    kana_ = !kana_;
    return;
  }
  if ((mods & shiftbit::ctrl) != 0) {
    if (cp >= 'a' && cp <= 'z') {
      push(static_cast<uint8_t>(cp - 'a' + 1), mods);
    } else if (cp >= 'A' && cp <= 'Z') {  // modifyOtherKeys names the shifted letter
      push(static_cast<uint8_t>(cp - 'A' + 1), mods);
    } else if (cp == '@' || cp == ' ') {
      push(0, mods);
    } else if (cp >= '[' && cp <= '_') {
      push(static_cast<uint8_t>(cp - 0x40), mods);
    }
    return;
  }
  bool shift = (mods & shiftbit::shift) != 0;
  if (kana_ && cp < 0x80) {
    if (uint8_t k = kana_for(static_cast<char>(cp), shift)) {
      push(k, mods);
      return;
    }
  }
  if (!txt.empty()) {
    for (size_t i = 0; i < txt.size();) {
      auto c = static_cast<uint8_t>(txt[i]);
      size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      std::string sj;
      if (n == 1) {
        text(static_cast<char>(c), mods);
      } else if (utf8_to_sjis(txt.substr(i, n), sj) && !sj.empty()) {
        pushbytes(sj, mods);
      } else {
        refuse();
      }
      i += n;
    }
    return;
  }
  uint32_t typed = static_cast<uint32_t>(cp);
  if (shift) typed = shifted > 0 ? static_cast<uint32_t>(shifted) : cp < 0x80 ? static_cast<uint8_t>(us_shifted(static_cast<char>(cp))) : typed;
  // Without the key's text CAPS lock is known only from the report: it turns a letter's case.
  if (caps_ && ((typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z'))) typed ^= 0x20;
  codepoint(typed, mods);
}

void keydecoder::emitkey(int key, char ch, unsigned mods) {
  if (key >= 1 && key <= 20) {
    int n = key + ((mods & shiftbit::shift) != 0 && key <= 10 ? 10 : 0);
    pushbytes(fkeybytes(n, table_), mods);
  } else if (key == chr) {
    text(ch, mods);
  } else if (key == home && (mods & shiftbit::shift) != 0) {
    pushbytes(table_ ? "\x1c" "X" : "\x1a", mods);
  } else if (const outrow* r = findout(key)) {
    pushbytes(table_ ? r->table : r->console, mods, key == help);
  }
}

void keydecoder::mousereport(int b, int x, int y, bool release) {
  pointer_.x = std::clamp((x - 1) * 8 + 4, 0, 639);
  pointer_.y = std::clamp((y - 1) * 16 + 8, 0, 399);
  if ((b & 64) != 0 || (b & 32) != 0) return;  // wheel, or a drag that only moves
  // The report's own modifier bits: a terminal without key release events tells SHIFT and CTRL
  // of a click nowhere else.
  pointer_.mods = ((b & 4) != 0 ? shiftbit::shift : 0u) | ((b & 16) != 0 ? shiftbit::ctrl : 0u);
  bool down = !release;
  if ((b & 3) == 0) pointer_.left = down;
  if ((b & 3) == 2) pointer_.right = down;
  if (release && (b & 3) == 3) pointer_.left = pointer_.right = false;
}

void termmouse::enable(bool on) {
  tty_.mouse_report(on);
}

void keydecoder::release_buttons() { pointer_.left = pointer_.right = false; }

void termmouse::release() { dec_.release_buttons(); }

mousestate termmouse::state() {
  dec_.pump();
  return dec_.pointer();
}

}  // namespace kob
