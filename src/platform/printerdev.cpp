// Printer back ends: a raw job through CUPS, or an existing device or file.
#include "platform/cupscalls.h"
#include "platform/printer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kob {
namespace {

constexpr size_t hold_bytes = 4096;
// A device that takes no byte for this long is given up, so a printer switched off cannot
// hold the program for ever.
constexpr int device_wait_ms = 30000;

class cupsjob : public printsink {
 public:
  explicit cupsjob(std::string dest) : dest_(std::move(dest)) {}
  ~cupsjob() override {
    if (job_ > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, dest_.c_str(), job_, 0);
  }
  bool put(std::string_view bytes) override {
    held_.append(bytes);
    return held_.size() < hold_bytes || send();
  }
  bool finish() override {
    if (!send()) return false;
    if (job_ <= 0) return true;
    bool ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest_.c_str()) == IPP_STATUS_OK;
    job_ = 0;
    return ok;
  }

 private:
  bool start() {
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, dest_.c_str(), "KOB", 0, nullptr);
    if (job_ <= 0) return false;
    return cupsStartDocument(CUPS_HTTP_DEFAULT, dest_.c_str(), job_, "KOB", CUPS_FORMAT_RAW, 1) ==
           HTTP_STATUS_CONTINUE;
  }
  bool send() {
    if (held_.empty()) return true;
    if (job_ <= 0 && !start()) return false;
    bool ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, held_.data(), held_.size()) ==
              HTTP_STATUS_CONTINUE;
    held_.clear();
    return ok;
  }
  std::string dest_;
  int job_ = 0;
  std::string held_;
};

class devicesink : public printsink {
 public:
  explicit devicesink(int fd) : fd_(fd) {}
  ~devicesink() override {
    send();
    ::close(fd_);
  }
  bool put(std::string_view bytes) override {
    held_.append(bytes);
    return held_.size() < hold_bytes || send();
  }
  bool finish() override { return send(); }

 private:
  bool send() {
    std::string_view rest = held_;
    bool ok = true;
    while (!rest.empty()) {
      ssize_t r = ::write(fd_, rest.data(), rest.size());
      if (r > 0) {
        rest.remove_prefix(static_cast<size_t>(r));
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      pollfd p{fd_, POLLOUT, 0};
      if (r < 0 && errno == EAGAIN && ::poll(&p, 1, device_wait_ms) > 0) continue;
      ok = false;
      break;
    }
    held_.clear();
    return ok;
  }
  int fd_;
  std::string held_;
};

class realports : public printerports {
 public:
  std::unique_ptr<printsink> queue() override {
    // Without CUPS there is no print queue, as on a machine that has none.
    if (std::string why; !cups_load(why)) return nullptr;
    cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!d) return nullptr;
    std::string name = d->name;
    cupsFreeDests(1, d);
    return std::make_unique<cupsjob>(name);
  }
  std::unique_ptr<printsink> device(const std::string& path) override {
    return open_printdevice(path);
  }
};

}  // namespace

std::unique_ptr<printsink> open_printdevice(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Bytes for a plain file go after what it holds: a print never writes over an earlier one.
  if (S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, O_APPEND | O_NONBLOCK);
  return std::make_unique<devicesink>(fd);
}

std::unique_ptr<printerports> real_printerports() { return std::make_unique<realports>(); }

}  // namespace kob
