// Shared by the fuzz targets: what is made once per process instead of once per input, so every
// input costs only the reading it exercises.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include <cstdio>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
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

// An input as the log file L.TXT of the directory, with the settings and tables of a small log
// whose rules vary with the input's size.
struct logworld {
  kob::testing::testmachine& tm = machine();
  std::string path;
  kob::cfgdata cfg;
  kob::logstore log{tm.env};
  logworld(const std::string& dir, const uint8_t* bytes, size_t size) : path(dir + "L.TXT") {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes, 1, size, f);
      std::fclose(f);
    }
    cfg.hlt = path;
    cfg.lsz = 100;
    cfg.mmd = static_cast<int16_t>(size % 12);
    cfg.cwf = static_cast<int16_t>(size % 2);
    log.dupetable.assign(101, kob::dupeentry{});
    log.work.assign(101, kob::dupeentry{});
  }
  ~logworld() { std::remove(path.c_str()); }
};

}  // namespace kobfuzz
