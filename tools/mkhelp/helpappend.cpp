// The help trailer at the very end of the program file, and the append step of the build.
#include "mkhelp/helpappend.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "term/helpstream.h"

namespace kob::help {
namespace {

bool read_all(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

}  // namespace

std::string make_trailer(std::uint64_t stream_start, std::string_view magic) {
  std::string t(magic);
  for (int i = 0; i < 8; ++i) t += static_cast<char>((stream_start >> (8 * i)) & 0xFF);
  return t;
}

std::optional<std::uint64_t> trailer_start(std::string_view file, std::string_view magic) {
  if (file.size() < static_cast<size_t>(helptrailer_size)) return std::nullopt;
  std::string_view t = file.substr(file.size() - helptrailer_size);
  if (t.substr(0, magic.size()) != magic) return std::nullopt;
  std::uint64_t start = 0;
  for (int i = 7; i >= 0; --i)
    start = start << 8 | static_cast<unsigned char>(t[helptrailer_offset_at + i]);
  if (start > file.size() - helptrailer_size) return std::nullopt;
  return start;
}

std::optional<std::string_view> appended_stream(std::string_view file, std::string_view magic) {
  auto start = trailer_start(file, magic);
  if (!start) return std::nullopt;
  return file.substr(*start, file.size() - helptrailer_size - *start);
}

std::string with_stream(std::string_view file, std::string_view stream, std::string_view magic) {
  std::string_view image = file.substr(0, trailer_start(file, magic).value_or(file.size()));
  std::string out(image);
  out += stream;
  out += make_trailer(image.size(), magic);
  return out;
}

std::string append_to_program(const std::string& stream_path, const std::string& program_path,
                              std::string_view magic) {
  std::string stream, program;
  if (!read_all(stream_path, stream)) return "cannot read " + stream_path;
  if (!read_all(program_path, program)) return "cannot read " + program_path;
  std::string out = with_stream(program, stream, magic);
  if (out == program) return {};
  return replace_file(program_path, out);
}

std::string replace_file(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::string work = path + ".tmp";
  {
    std::ofstream o(work, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    o.close();
    if (!o) {
      std::error_code ignore;
      fs::remove(work, ignore);
      return "cannot write " + work;
    }
  }
  std::error_code ec;
  fs::file_status was = fs::status(path, ec);
  ec.clear();
  if (fs::exists(was)) fs::permissions(work, was.permissions(), ec);
  if (!ec) fs::rename(work, path, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(work, ignore);
    return "cannot replace " + path + ": " + ec.message();
  }
  return {};
}

}  // namespace kob::help
