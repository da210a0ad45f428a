// The voice memories played through the CW link: the file of a memory, its faults as messages,
// the player made at the first message, and what it reports back.
#include "cw/voice.h"

#include <array>
#include <cstdio>

#include "cw/cw.h"
#include "platform/dospath.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr std::array<std::string_view, 5> phone_modes = {"SSB", "LSB", "USB", "AM", "FM"};
constexpr const char* voice_name = "VOICE%d.WAV";

struct faulttext {
  wavfault fault;
  const char* text;  // with the file's name for %s
};
constexpr std::array<faulttext, 6> fault_texts{{
    {wavfault::missing, "%s がありません。"},
    {wavfault::notwav, "%s は WAV ではありません。"},
    {wavfault::format, "%s は 8/16ビット PCM の音ではありません。"},
    {wavfault::rate, "%s の標本化周波数は使えません。"},
    {wavfault::cut, "%s は途中で切れています。"},
    {wavfault::toolong, "%s は長すぎます。"},
}};

}  // namespace

std::string voice_file(int memory) {
  char name[16];
  std::snprintf(name, sizeof name, voice_name, memory);
  return name;
}

std::string voice_path(const cwlink& l, int memory) {
  return dos_resolve(l.m.env, l.cw.dev.voice.folder + "\\" + voice_file(memory));
}

bool voice_phonemode(std::string_view mode) {
  for (std::string_view m : phone_modes)
    if (mode.substr(0, m.size()) == m) return true;
  return false;
}

std::string voice_fault_text(int memory, wavfault fault) {
  for (const faulttext& f : fault_texts) {
    if (f.fault != fault) continue;
    char text[96];
    std::snprintf(text, sizeof text, f.text, voice_file(memory).c_str());
    return text;
  }
  return {};
}

bool voice_keys(const cwlink& l, const logrec& line) {
  return !l.cw.dev.voice.folder.empty() && voice_phonemode(line.get(f_mode));
}

void voice_play(cwlink& l, int memory) {
  cwstate& cw = l.cw;
  wavread r = wav_load(voice_path(l, memory));
  if (r.fault != wavfault::none) {
    // Nothing plays: the operator hears the refusal and reads why.
    if (cw.player) cw.player->stop();
    beep(l.m, 1);
    cw_notice(l, voice_fault_text(memory, r.fault));
    return;
  }
  if (!cw.player && cw.dev.voice.make) cw.player = cw.dev.voice.make();
  if (!cw.player) return;
  cw.player->play(std::make_shared<const wavsound>(std::move(r.sound)), cw.pttline.get(),
                  cw.dev.ptt_lead_ms, cw.dev.ptt_tail_ms);
}

void voice_stop(cwlink& l) {
  if (l.cw.player) l.cw.player->stop();
}

void voice_poll(cwlink& l) {
  if (!l.cw.player) return;
  voicestatus st = l.cw.player->status();
  if (st.done == l.cw.voice_ends_seen) return;
  l.cw.voice_ends_seen = st.done;
  l.cw.player->drain();
  if (st.failed) cw_notice(l, "音声を再生できません (ALSA の既定の装置)。");
}

}  // namespace kob
