// An output file of the log (sheets, check lists, electronic log): written to a work file beside
// it, which takes its name only when everything reached the disk, so a failed run leaves the
// file of the last good run as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace kob {

class outfile {
 public:
  outfile() = default;
  outfile(const outfile&) = delete;
  outfile& operator=(const outfile&) = delete;
  ~outfile() { discard(); }

  // Creates the work file for the DOS name, or opens the target itself when it is a device or a
  // FIFO; false when it cannot be created or opened.
  bool create(const environment& env, std::string_view dosname);
  // Text with each newline as CR LF. Held in memory and written in large pieces; message is the
  // one to stop with should the bytes of this text fail to reach the file.
  void write(std::string_view text, const char* message);
  // Writes what is held, syncs and gives the work file its name. Null when done, else the
  // message of the text that did not reach the file.
  const char* close();
  // Removes the work file (after a failure); the file of the name is untouched.
  void discard();
  bool open() const { return fd_ >= 0; }
  // Null when nothing failed yet, else the message of the first text that did not get written.
  const char* failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  bool send();
  struct mark {
    size_t end;  // offset in the file just past the text
    const char* message;
  };
  int fd_ = -1;
  bool inplace_ = false;  // the target is a device or FIFO, written where it is
  std::string path_, work_;  // no work file for a target written in place
  std::string held_;
  size_t sent_ = 0;  // bytes already in the file
  std::vector<mark> marks_;
  const char* failed_ = nullptr;
};

}  // namespace kob
