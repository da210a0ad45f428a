// The due times and descriptors the key waits sleep on.
#include "platform/wakeups.h"

#include <algorithm>
#include <climits>

namespace kob {

wakeups::handle wakeups::add_due(duefn due) {
  dues_.emplace_back(++last_, std::move(due));
  return last_;
}

wakeups::handle wakeups::add_fd(int fd, writefn writing) {
  watched_.push_back({++last_, std::move(writing)});
  fds_.push_back(fd);
  return last_;
}

void wakeups::remove(handle h) {
  std::erase_if(dues_, [h](const auto& d) { return d.first == h; });
  for (size_t i = 0; i < watched_.size(); ++i) {
    if (watched_[i].h != h) continue;
    watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i));
    fds_.erase(fds_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

uint64_t wakeups::next_due() const {
  uint64_t next = no_due;
  for (const auto& d : dues_) next = std::min(next, d.second());
  return next;
}

std::vector<pollfd> wakeups::polls() const {
  std::vector<pollfd> out;
  if (!serving_) return out;
  for (size_t i = 0; i < fds_.size(); ++i) {
    bool out_too = watched_[i].writing && watched_[i].writing();
    out.push_back({fds_[i], static_cast<short>(POLLIN | (out_too ? POLLOUT : 0)), 0});
  }
  return out;
}

int wakeups::wait_ms(uint64_t now_ms, uint64_t also) const {
  uint64_t due = serving_ ? std::min(next_due(), also) : also;
  if (due == no_due) return -1;
  if (due <= now_ms) return 0;
  return static_cast<int>(std::min<uint64_t>(due - now_ms, INT_MAX));
}

}  // namespace kob
