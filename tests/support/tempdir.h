// Test helper: a fresh directory under /tmp for files a test writes, removed with everything in it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kob::testing {

struct tempdir {
  std::string path;  // with a trailing "/"
  tempdir() {
    char tmpl[] = "/tmp/kobtest.XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    path = std::string(made ? made : "/tmp") + "/";
  }
  ~tempdir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  tempdir(const tempdir&) = delete;
  tempdir& operator=(const tempdir&) = delete;

  // Writes the bytes as they stand (no line-end conversion); returns the file's path.
  std::string write(std::string_view name, std::string_view bytes) const {
    std::string p = path + std::string(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::string read(std::string_view name) const {
    std::ifstream in(path + std::string(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace kob::testing
