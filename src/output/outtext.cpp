// The output channel.
#include "output/outtext.h"

#include <string>

#include "output/prt.h"
#include "output/ruled.h"

namespace kob {

void out_stop(outchannel& ch, const char* message) {
  if (!ch.file) fatal(ch.way, message);
  ch.file->discard();
  fatal(ch.way, ch.names_file ? std::string(message) + ": " + ch.file->path() : std::string(message));
}

void out_text(outchannel& ch, std::string_view text, const char* message) {
  if (ch.st.dest == outdest::printer) {
    printerdev& p = ch.st.prt;
    if (!text.empty() && text[0] == '\f') {
      prt_putc(p, '\f');
      ch.st.prt_lines = 0;
      return;
    }
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (line.empty()) continue;
      if (ch.st.lang == prtlang::pcpr)
        prt_line_pcpr(p, line, 20);
      else
        prt_line_escp(p, line);
      if (++ch.st.prt_lines >= ch.cfg.lin) {
        prt_putc(p, '\f');
        ch.st.prt_lines = 0;
      }
    }
    return;
  }
  if (!ch.file) return;
  if (ch.st.ruled == ruledkind::jis) {
    std::string copy(text);
    ruled_to_jis(copy);
    ch.file->write(copy, message);
  } else {
    ch.file->write(text, message);
  }
  if (const char* m = ch.file->failed()) out_stop(ch, m);
}

void out_close(outchannel& ch) {
  if (!ch.file) return;
  if (const char* m = ch.file->close()) out_stop(ch, m);
}

}  // namespace kob
