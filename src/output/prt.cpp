// Printer bytes: the device chosen by name, the PC-PR passes and the ESC/P half-width kanji.
#include "output/prt.h"

#include <cstdio>
#include <string>

#include "output/ruled.h"
#include "platform/sjis.h"

namespace kob {
namespace {

constexpr uint8_t ff = 0x0C;
constexpr uint16_t wide_blank = 0x8140;

// Names that mean the machine's own printer, which here is the system's print queue. Only the
// first four characters count.
bool means_queue(std::string_view name) {
  std::string_view head = name.substr(0, 4);
  return head.empty() || head == "PC98" || head == "DOSV";
}
bool means_failed(std::string_view name) { return name.substr(0, 4) == "Erro"; }

bool is_control(uint8_t b) { return b < 0x20 || b == 0x7F; }
bool is_halfkana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }
bool pair_at(std::string_view s, size_t i) {
  return i + 1 < s.size() && sj_islead(static_cast<uint8_t>(s[i])) &&
         sj_istrail(static_cast<uint8_t>(s[i + 1]));
}
uint16_t code_at(std::string_view s, size_t i) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]));
}
// A form feed ends the line at once when nothing but its newline follows.
bool ends_after_ff(std::string_view s, size_t i) { return i + 1 >= s.size() || s[i + 1] == '\n'; }

void put2(printerdev& p, uint16_t code) {
  prt_putc(p, static_cast<uint8_t>(code >> 8));
  prt_putc(p, static_cast<uint8_t>(code & 0xFF));
}
void putbytes(printerdev& p, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) prt_putc(p, b);
}

// The feed of the first part of a split line: half of it in thirds of a sixth, at most 18.
int first_feed(int feed) { return feed / 6 > 6 ? 18 : (feed / 6) * 3; }

std::string overlay_of(std::string_view line) {
  std::string o;
  for (size_t i = 0; i < line.size(); ++i) {
    if (pair_at(line, i)) {
      uint16_t down = nec_downstroke(code_at(line, i));
      o += codebytes(down ? down : wide_blank);
      ++i;
    } else {
      o += ' ';
    }
  }
  for (;;) {
    if (!o.empty() && o.back() == ' ') {
      o.pop_back();
    } else if (o.size() >= 2 && code_at(o, o.size() - 2) == wide_blank) {
      o.resize(o.size() - 2);
    } else {
      break;
    }
  }
  return o;
}

}  // namespace

void prtdev_init(printerdev& p, const environment& env) {
  auto v = env.get("PRTDEV");
  if (!v) return;
  p.name = v->size() > static_cast<size_t>(prtdev_max) ? prtdev_failed : *v;
}

bool prt_open(printerdev& p) {
  if (p.sink) return true;
  if (means_failed(p.name)) return false;
  if (p.ports) p.sink = means_queue(p.name) ? p.ports->queue() : p.ports->device(p.name);
  if (!p.sink) p.name = prtdev_failed;
  return p.sink != nullptr;
}

void prt_putc(printerdev& p, uint8_t b) {
  if (!prt_open(p)) return;
  char c = static_cast<char>(b);
  p.sink->put({&c, 1});
}

void prt_puts(printerdev& p, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      prt_putc(p, '\r');
      prt_putc(p, '\n');
    } else {
      prt_putc(p, static_cast<uint8_t>(c));
    }
  }
}

void prt_flush(printerdev& p) {
  if (p.sink) p.sink->finish();
}

void prt_pass(printerdev& p, std::string_view text, int feed) {
  char head[8];
  std::snprintf(head, sizeof head, "\x1bT%02d", feed % 100);
  prt_puts(p, head);
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b == '\n') {
      prt_puts(p, "\n");
    } else if (b == ff) {
      prt_putc(p, ff);
      if (ends_after_ff(text, i)) return;
    } else if (is_control(b)) {
      // A control character is shown as its letter, in a frame of the printer's own drawing.
      putbytes(p, {0x1C, 0x63, 0x2C, 0x2C, 0x30, 0x2C, 0x33, 0x2E, 0x1B, 0x22, 0x00});
      prt_putc(p, static_cast<uint8_t>(b + 0x40));
      putbytes(p, {0x1C, 0x63, 0x2C, 0x2C, 0x30, 0x2E, 0x1B, 0x22});
    } else if (b < 0x80 || is_halfkana(b)) {
      prt_putc(p, 0x00);
      prt_putc(p, b);
    } else if (pair_at(text, i)) {
      put2(p, sjis_to_jis(b, static_cast<uint8_t>(text[i + 1])));
      ++i;
    }
  }
  prt_puts(p, "\n");
}

void prt_line_pcpr(printerdev& p, std::string_view line, int feed) {
  std::string overlay = overlay_of(line);
  if (overlay.empty()) {
    prt_pass(p, line, feed);
    return;
  }
  int f = first_feed(feed);
  prt_pass(p, line, f);
  int r = feed - f;
  while (r > 18) {
    int g = first_feed(r);
    prt_pass(p, overlay, g);
    r -= g;
  }
  prt_pass(p, overlay, r);
}

void prt_halfchar(printerdev& p, uint8_t b) {
  putbytes(p, {0x1C, 0x0F});
  put2(p, halfwidth_jis(b));
  putbytes(p, {0x1C, 0x12});
}

void prt_line_escp(printerdev& p, std::string_view line) {
  std::string text(line);
  ruled_to_jis(text);
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b == '\n') {
      prt_puts(p, "\n");
    } else if (b == ff) {
      prt_putc(p, ff);
      if (ends_after_ff(text, i)) return;
    } else if (is_control(b)) {
      continue;
    } else if (pair_at(text, i)) {
      put2(p, sjis_to_jis(b, static_cast<uint8_t>(text[i + 1])));
      ++i;
    } else {
      prt_halfchar(p, b);
    }
  }
  prt_puts(p, "\n");
}

void prt_begin(printerdev& p, prtlang lang, int lfm) {
  if (lang == prtlang::pcpr) {
    if (lfm != -1) {
      char margin[8];
      std::snprintf(margin, sizeof margin, "\x1bL%03d", lfm % 1000);
      prt_puts(p, "\x1bH");
      prt_puts(p, margin);
    }
    prt_puts(p, "\x1bK");
    return;
  }
  putbytes(p, {0x1B, 0x40});
  if (lfm != -1) putbytes(p, {0x1B, 0x6C, static_cast<uint8_t>(lfm & 0xFF)});
  putbytes(p, {0x1C, 0x26, 0x1C, 0x55});
}

void prt_end(printerdev& p, prtlang lang, int lfm) {
  if (lang == prtlang::pcpr) {
    prt_puts(p, "\x1bH");
    if (lfm != -1) prt_puts(p, "\x1bL000");
  } else {
    if (lfm != -1) putbytes(p, {0x1B, 0x6C, 0x00});
    putbytes(p, {0x1C, 0x56, 0x1C, 0x2E});
  }
  prt_flush(p);
}

}  // namespace kob
