// The printer device: the system's print queue or a device or file named by the operator.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace kob {

// An open target for printer bytes; what is put may be held until finish.
class printsink {
 public:
  virtual ~printsink() = default;
  // False when the bytes could not be sent.
  virtual bool put(std::string_view bytes) = 0;
  // Sends what is held: a queue job is handed to the queue (a later put starts no new job), a
  // device is flushed. False when that failed.
  virtual bool finish() = 0;
};

class printerports {
 public:
  virtual ~printerports() = default;
  // A raw job on the system's default print queue; null when there is no queue to print on.
  virtual std::unique_ptr<printsink> queue() = 0;
  // An existing device or file, opened for writing without waiting, never created or truncated
  // (a plain file is appended to); null when it does not open.
  virtual std::unique_ptr<printsink> device(const std::string& path) = 0;
};

// CUPS for the queue (its default destination, raw), the file system for devices.
std::unique_ptr<printerports> real_printerports();
// The device back end alone, for fakes that keep it.
std::unique_ptr<printsink> open_printdevice(const std::string& path);

}  // namespace kob
