// Test back end of the printer: the queue's jobs go into one file, devices are the real ones.
#pragma once
#include <fstream>
#include <string>

#include "platform/printer.h"

namespace kob::testing {

class fileprinter : public printerports {
 public:
  // Where the queue's jobs are appended; empty: there is no queue.
  std::string queuefile;
  int jobs = 0;

  std::unique_ptr<printsink> queue() override {
    if (queuefile.empty()) return nullptr;
    std::ofstream(queuefile, std::ios::app | std::ios::binary).flush();
    ++jobs;
    return open_printdevice(queuefile);
  }
  std::unique_ptr<printsink> device(const std::string& path) override {
    return open_printdevice(path);
  }
};

}  // namespace kob::testing
