// Shared by the fuzz targets: what is made once per process instead of once per input, so every
// input costs only the reading it exercises.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/testing/fakes.h"

namespace kobfuzz {

// The test machine, made once: its screens and graphics banks (megabytes) are not cleared for
// every input. What one input leaves on the screen does not change how a reader takes its file;
// the console starts each input at the top left, so a reader's lines never scroll the screen.
inline kob::testing::testmachine& machine() {
  static kob::testing::testmachine tm;
  tm.m.con.move(0, 0);
  return tm;
}

// The directory of this process for the files of its inputs (with a trailing "/"), removed when
// the process ends; in memory where the machine has a tmpfs (/dev/shm), so the writes and syncs
// of every input never wait for a disk.
struct scratchdir {
  std::string path;
  explicit scratchdir(const std::string& name) {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "/tmp/";
    path = base + "kob_fuzz_" + name + "." + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(path);
  }
  ~scratchdir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
inline const std::string& workdir(const std::string& name) {
  static const scratchdir dir(name);
  return dir.path;
}

// Empties the directory of this process for the next input: no file of one input is seen by the next.
inline const std::string& freshdir(const std::string& name) {
  const std::string& dir = workdir(name);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  return dir;
}

}  // namespace kobfuzz
