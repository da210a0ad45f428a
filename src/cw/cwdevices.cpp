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
  d.timer = [] { return std::unique_ptr<itimer>(std::make_unique<threadtimer>()); };
  d.keyingline = [&env] { return keyline_open(env); };
  d.tone = tone;
  return d;
}

}  // namespace kob
