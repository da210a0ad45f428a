// The real back ends of the CW link, opened only when cw_start asks for them.
#include "cw/cwdevices.h"

#include "cw/cwkeyer.h"

namespace kob {

cwdevices cw_realdevices(const environment& env, buzzer* tone) {
  cwdevices d;
  d.serial = [&env] { return serial_open(env.get("KOB_SERIAL").value_or("/dev/ttyS0")); };
  // A keyer of the operator's own stands in the serial port's place; one that is switched off or
  // named wrongly only switches CW off, with its notice.
  if (std::string keyer = env.get("KOB_CWKEYER").value_or(""); !keyer.empty()) {
    std::optional<cwkeyerspec> spec = cwkeyer_parse(keyer);
    d.serial = [spec] { return spec ? cwkeyer_open(*spec) : nullptr; };
    d.serial_notice = spec ? "CWキーヤーに繋がりません (KOB_CWKEYER)。CWは使えません。"
                           : "KOB_CWKEYER の設定が読めません。CWは使えません。";
    d.lost_notice = "CWキーヤーとの接続が切れました。CWは使えません。";
  }
  pttsetting ptt = ptt_parse(env.get("KOB_PTT").value_or(""));
  d.ptt_lead_ms = ptt.lead_ms;
  d.ptt_tail_ms = ptt.tail_ms;
  if (!ptt.readable) {
    d.ptt = [] { return std::unique_ptr<keyline>(); };
    d.ptt_notice = "KOB_PTT の設定が読めません。PTTなしで送信します。";
  } else if (ptt.how == pttsetting::kind::line) {
    d.ptt = [port = ptt.port] { return keyline_open(port); };
    d.ptt_notice = "PTT回線が開けません (KOB_PTT)。PTTなしで送信します。";
  } else if (ptt.how == pttsetting::kind::keyer) {
    d.ptt_keyer = true;
    d.ptt_notice = "KOB_PTT=keyer には PTT のあるキーヤー (KOB_CWKEYER) が要ります。PTTなしで送信します。";
  } else if (ptt.how == pttsetting::kind::rig) {
    // The rig link puts the radio's PTT here when it starts.
    d.ptt = [] { return std::unique_ptr<keyline>(); };
    d.ptt_notice = "KOB_PTT=rig には KOB_RIG が要ります。PTTなしで送信します。";
  }
  d.voice.folder = env.get("KOB_VOICE").value_or("");
  d.timer = [] { return std::unique_ptr<itimer>(std::make_unique<threadtimer>()); };
  d.keyingline = [&env] { return keyline_open(env); };
  d.tone = tone;
  return d;
}

}  // namespace kob
