// F10 in a phone mode: a voice memory recorded from the default capture device, the level shown
// on the CW window's last row, written through a work file beside the memory it replaces.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cw/cw.h"
#include "platform/fileio.h"
#include "platform/voicerecord.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int level_poll_ms = 100;
constexpr int bar_width = 30;
constexpr uint8_t record_attr = 0x41;  // red

// The recording's row: the last of the CW window, redrawn with each look at the level.
void show_level(cwlink& l, int memory, int level, int seconds) {
  int filled = level * bar_width / 32767;
  char text[96];
  std::snprintf(text, sizeof text, "録音中 %-11s %3d秒 [%-*s] RETURN:保存 ESC:中止", voice_file(memory).c_str(),
                seconds, bar_width, std::string(static_cast<size_t>(filled), '=').c_str());
  putstr_at(l.m, 1, l.cfg.rsp + l.cfg.rsh - 2, text, record_attr);
}

bool save(cwlink& l, int memory, const wavsound& s) {
  std::string path = voice_path(l, memory);
  std::string work = path + ".$$$";
  std::vector<uint8_t> b = wav_bytes(s);
  filefd f = file_open(work, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = f.ok() && write_all(f.get(), std::string_view(reinterpret_cast<const char*>(b.data()), b.size())) &&
            sync_file(f.get());
  f.close();
  // The memory there before stays until the new one is whole.
  ok = ok && ::rename(work.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(work.c_str());
  else sync_dir_of(path);
  return ok;
}

}  // namespace

void voice_record(cwlink& l) {
  voice_stop(l);
  cw_notice(l, "録音するメモリの番号 1-9 を押してください (ESC で中止)。");
  l.m.disp.refresh();
  int c = getkey(l.t);
  if (c < '1' || c > '9') return;
  int memory = c - '0';
  std::unique_ptr<voicerecorder> rec = voicerecorder::start(l.cw.dev.voice.capture);
  if (!rec) {
    beep(l.m, 1);
    cw_notice(l, "録音できません (ALSA の既定の録音装置)。");
    return;
  }
  int64_t started = l.m.clk.monotonic_ms();
  for (;;) {
    show_level(l, memory, rec->level(), static_cast<int>((l.m.clk.monotonic_ms() - started) / 1000));
    int k = pollkey(l.t);
    if (k == 0) {
      // A frame the display held back goes out at its due time: the level moves on the screen.
      l.m.disp.refresh();
      int sleep = key_sleep_ms(l.t, true);
      k = std::max(0, l.m.kbd.poll(sleep < 0 ? level_poll_ms : std::min(sleep, level_poll_ms)));
    }
    if (k == key::esc) {
      cw_notice(l, "録音を中止しました。");
      return;
    }
    if (k != key::ret) continue;
    wavsound s = rec->finish();
    char text[96];
    if (s.samples.empty() || !save(l, memory, s))
      std::snprintf(text, sizeof text, "%s を書けません。", voice_file(memory).c_str());
    else
      std::snprintf(text, sizeof text, "%s に保存しました (%d 秒)。", voice_file(memory).c_str(),
                    static_cast<int>(s.frames() / static_cast<size_t>(s.rate)));
    cw_notice(l, text);
    return;
  }
}

}  // namespace kob
