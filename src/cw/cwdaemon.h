// cwdaemon, the Morse service on a UDP port, as the CW link's keyer (KOB_CWKEYER=cwdaemon:host:port).
#pragma once
#include <memory>
#include <string>

#include "platform/textkeyer.h"

namespace kob {

inline constexpr int cwdaemon_min_wpm = 5, cwdaemon_max_wpm = 60;
// cwdaemon keys its PTT around CW only with a delay before it, of at most 50 ms, and has no tail.
inline constexpr int cwdaemon_ptt_min_ms = 1, cwdaemon_ptt_max_ms = 50;

class cwdaemonline : public textkeyer {
 public:
  // Null when the host and port do not resolve or the service refuses at once; the keyer is set to
  // the starting speed.
  static std::unique_ptr<cwdaemonline> open(const std::string& host, const std::string& port);
  ~cwdaemonline() override;
  cwdaemonline(const cwdaemonline&) = delete;
  cwdaemonline& operator=(const cwdaemonline&) = delete;

 private:
  explicit cwdaemonline(int fd);
  int send_text(std::string_view text) override;
  int send_stop() override;
  int send_speed(int wpm) override;
  int ptt_setup(int lead_ms, int tail_ms) override;
  int send_ptt(bool on) override;
  std::string_view ptt_release() const override;
  int release_fd() const override { return fd_; }
  int request(const std::string& packet);
  int fd_;
};

// A text of the link in cwdaemon's characters: the link's prosigns as cwdaemon writes them, and
// no character that cwdaemon reads as a speed step.
std::string cwdaemon_text(std::string_view text);

}  // namespace kob
