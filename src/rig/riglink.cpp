// The rig thread: opens the radio, reads it a few times a second, retries quietly when it is gone.
#include "rig/hamlibcalls.h"
#include "rig/riglink.h"

#include <hamlib/rig.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/keyline.h"
#include "platform/sigthread.h"

namespace kob {
namespace {

constexpr int rigctld_port = 4532;

bool parse_int(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

void setconf(RIG* rig, const char* name, const std::string& value) {
  token_t tok = rig_token_lookup(rig, name);
  if (tok != RIG_CONF_END) rig_set_conf(rig, tok, value.c_str());
}

// The radio opened, or null.
RIG* rig_connect(const rigspec& spec, int timeout_ms) {
  // Without Hamlib the link stays down; the start said why.
  if (std::string why; !hamlib_load(why)) return nullptr;
  RIG* rig = rig_init(spec.model ? spec.model : RIG_MODEL_NETRIGCTL);
  if (!rig) return nullptr;
  setconf(rig, "rig_pathname", spec.address);
  setconf(rig, "timeout", std::to_string(timeout_ms));
  setconf(rig, "retry", "0");
  if (spec.rate) setconf(rig, "serial_speed", std::to_string(spec.rate));
  if (rig_open(rig) != RIG_OK) {
    rig_cleanup(rig);
    return nullptr;
  }
  return rig;
}

// The modem bit of a PTT the library switches on a serial line, which a signal handler can drop
// itself; 0 for any other PTT.
int ptt_line_bit(const hamlib_port_t& p) {
  if (p.fd < 0) return 0;
  return p.type.ptt == RIG_PTT_SERIAL_RTS ? TIOCM_RTS : p.type.ptt == RIG_PTT_SERIAL_DTR ? TIOCM_DTR : 0;
}

}  // namespace

std::optional<rigspec> rigspec_parse(std::string_view s) {
  if (s.empty()) return std::nullopt;
  rigspec spec;
  if (size_t comma = s.find(','); comma != std::string_view::npos) {
    if (!parse_int(s.substr(0, comma), spec.model) || spec.model <= 0) return std::nullopt;
    std::string_view rest = s.substr(comma + 1);
    size_t second = rest.find(',');
    spec.address = std::string(rest.substr(0, second));
    if (second != std::string_view::npos && !parse_int(rest.substr(second + 1), spec.rate))
      return std::nullopt;
    if (spec.address.empty()) return std::nullopt;
    return spec;
  }
  spec.address = std::string(s);
  if (s.find(':') == std::string_view::npos) spec.address += ":" + std::to_string(rigctld_port);
  return spec;
}

riglink::riglink(rigspec spec, timing t) : spec_(std::move(spec)), timing_(t) {
  // The library reports on stderr, which is the operator's screen: it stays silent.
  if (std::string why; hamlib_load(why)) rig_set_debug(RIG_DEBUG_NONE);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Signals stay with the screen thread, which restores the terminal; this thread takes only its
  // own crashes, whose handler lets the PTT go.
  thread_ = deaf_thread([this] { run(); });
}

riglink::~riglink() {
  {
    std::lock_guard lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (wake_ >= 0) close(wake_);
}

rigstatus riglink::status() const {
  std::lock_guard lock(mu_);
  return status_;
}

void riglink::drain() {
  uint64_t n;
  if (wake_ >= 0) (void)!read(wake_, &n, sizeof n);
}

void riglink::morse(std::string_view text) {
  {
    std::lock_guard lock(mu_);
    requests_.push_back({request::text, std::string(text)});
  }
  cv_.notify_all();
}

void riglink::morse_stop() {
  {
    std::lock_guard lock(mu_);
    // Text not yet handed to the radio goes with what the radio holds.
    std::erase_if(requests_, [](const request& r) { return r.what == request::text; });
    requests_.push_back({request::stop, {}});
  }
  cv_.notify_all();
}

void riglink::tune(int64_t hz, std::string_view mode) {
  {
    std::lock_guard lock(mu_);
    // Only the last frequency asked for matters: the radio never steps through the ones before.
    std::erase_if(requests_, [](const request& r) { return r.what == request::freq; });
    requests_.push_back({request::freq, std::string(mode), 0, hz});
  }
  cv_.notify_all();
}

void riglink::speed(int wpm) {
  {
    std::lock_guard lock(mu_);
    requests_.push_back({request::wpm, {}, wpm});
  }
  cv_.notify_all();
}

void riglink::ptt(bool on) {
  {
    std::lock_guard lock(mu_);
    requests_.push_back({request::ptt, {}, on ? 1 : 0});
  }
  cv_.notify_all();
}

bool riglink::publish(const rigstatus& next) {
  bool changed;
  {
    std::lock_guard lock(mu_);
    changed = next.up != status_.up || next.hz != status_.hz || next.mode != status_.mode;
    if (changed) {
      uint32_t n = status_.changes + 1;
      status_ = next;
      status_.changes = n;
    }
  }
  if (changed && wake_ >= 0) {
    uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
  }
  return changed;
}

bool riglink::ptt_let_go(int wait_ms) {
  // Tried every millisecond rather than a timed lock, whose clock-based wait the thread checker
  // cannot follow; the wait is on the way out only.
  std::unique_lock io(io_, std::try_to_lock);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (!io.owns_lock() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    io.try_lock();
  }
  if (!io.owns_lock()) return false;
  let_go_ = true;
  // Switched off whatever the link believes: a switch may have been cut off half way.
  if (radio_) rig_set_ptt(radio_, RIG_VFO_CURR, RIG_PTT_OFF);
  keyed_ = false;
  return true;
}

void riglink::open_radio(RIG* radio) {
  radio_ = radio;
  const hamlib_port_t& port = radio->state.pttport;
  if (int bit = ptt_line_bit(port)) line_slot_ = keyline_release_at_end(port.fd, keyrelease::modembit, bit);
}

void riglink::close_radio() {
  // The handlers forget the line before its descriptor is closed.
  keyline_release_clear(line_slot_);
  line_slot_ = -1;
  if (!radio_) return;
  rig_close(radio_);
  rig_cleanup(radio_);
  radio_ = nullptr;
}

void riglink::perform(const request& r) {
  if (r.what == request::text) rig_send_morse(radio_, RIG_VFO_CURR, r.body.c_str());
  else if (r.what == request::stop) rig_stop_morse(radio_, RIG_VFO_CURR);
  else if (r.what == request::freq) {
    // The mode first: a radio may move its dial by the CW offset when the mode changes.
    if (rmode_t m = r.body.empty() ? RIG_MODE_NONE : rig_parse_mode(r.body.c_str()); m != RIG_MODE_NONE)
      rig_set_mode(radio_, RIG_VFO_CURR, m, RIG_PASSBAND_NOCHANGE);
    rig_set_freq(radio_, RIG_VFO_CURR, static_cast<freq_t>(r.hz));
  }
  else if (r.what == request::ptt) {
    if (r.value && let_go_) return;
    keyed_ = r.value != 0;
    rig_set_ptt(radio_, RIG_VFO_CURR, keyed_ ? RIG_PTT_ON : RIG_PTT_OFF);
  } else {
    value_t v;
    v.i = r.value;
    rig_set_level(radio_, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, v);
  }
}

// radio_ is written only here, under io_, so this thread reads it without the lock.
void riglink::run() {
  int wpm = 0;
  int still = 0;  // readings in a row that changed nothing
  for (;;) {
    if (!radio_) {
      RIG* radio = rig_connect(spec_, timing_.timeout_ms);
      if (!radio) {
        publish({});
      } else {
        std::lock_guard io(io_);
        open_radio(radio);
        if (wpm > 0) perform({request::wpm, {}, wpm});
      }
    }
    if (radio_) {
      freq_t f = 0;
      rmode_t mode = RIG_MODE_NONE;
      pbwidth_t width = 0;
      bool read;
      {
        std::lock_guard io(io_);
        read = rig_get_freq(radio_, RIG_VFO_CURR, &f) == RIG_OK &&
               rig_get_mode(radio_, RIG_VFO_CURR, &mode, &width) == RIG_OK;
        if (!read) close_radio();
      }
      if (!read) {
        publish({});
      } else {
        rigstatus next;
        next.up = true;
        next.hz = static_cast<int64_t>(f + 0.5);
        next.mode = rig_strrmode(mode);
        still = publish(next) ? 0 : still + 1;
      }
    }
    std::unique_lock lock(mu_);
    int ms = !radio_ ? timing_.retry_ms : still < timing_.settle ? timing_.poll_ms : timing_.rest_ms;
    auto wait = std::chrono::milliseconds(ms);
    cv_.wait_for(lock, wait, [this] { return quit_ || !requests_.empty(); });
    if (quit_) {
      // Never left keyed: a PTT that is on, or was about to be switched, is let go on the way out.
      bool switching = std::any_of(requests_.begin(), requests_.end(),
                                   [](const request& r) { return r.what == request::ptt; });
      lock.unlock();
      std::lock_guard io(io_);
      if (radio_ && (keyed_ || switching)) rig_set_ptt(radio_, RIG_VFO_CURR, RIG_PTT_OFF);
      close_radio();
      return;
    }
    while (!requests_.empty()) {
      request r = std::move(requests_.front());
      requests_.pop_front();
      if (r.what == request::wpm) wpm = r.value;
      if (!radio_) continue;
      lock.unlock();
      {
        std::lock_guard io(io_);
        perform(r);
      }
      lock.lock();
    }
  }
}

}  // namespace kob
