// Files by DOS names, and DOS text mode over a C stream.
#include "platform/dospath.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <climits>
#include <optional>
#include <vector>

#include "platform/fileio.h"
#include "platform/sjis.h"

namespace kob {
namespace {

constexpr int eof_mark = 0x1A;

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

uint8_t fold(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool sameignoringcase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<uint8_t>(a[i])) != fold(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

// The entry of dir that equals name regardless of case; the smallest when several do.
std::optional<std::string> findfolded(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (sameignoringcase(n, name) && (!found || n < *found)) found = std::string(n);
  }
  ::closedir(d);
  return found;
}

// The codeset named by the locale variables; empty for UTF-8 or none.
std::string localecodeset(const environment& env) {
  std::string loc;
  for (const char* n : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    loc = env.get(n).value_or("");
    if (!loc.empty()) break;
  }
  size_t dot = loc.find('.');
  if (dot == std::string::npos) return {};
  std::string cs(loc.substr(dot + 1, loc.find('@', dot) - dot - 1));
  std::string folded;
  for (char c : cs)
    if (c != '-' && c != '_') folded += static_cast<char>(fold(static_cast<uint8_t>(c)));
  return folded == "UTF8" ? std::string() : cs;
}

std::optional<std::string> iconvname(const char* to, const char* from, std::string_view in) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  size_t r = ::iconv(cd, &ip, &il, &op, &ol);
  ::iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - ol);
  return out;
}

bool allascii(std::string_view s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

std::string hostbytes(const environment& env, std::string_view sjis) {
  if (allascii(sjis)) return std::string(sjis);
  std::string cs = localecodeset(env);
  if (!cs.empty())
    if (auto s = iconvname(cs.c_str(), "CP932", sjis)) return *s;
  return sjis_to_utf8(sjis);
}

const char* modestring(dosmode mode) {
  switch (mode) {
    case dosmode::read: return "rb";
    case dosmode::append: return "ab";
    case dosmode::update: return "r+b";
    case dosmode::create: return "wb";
  }
  return "rb";
}

}  // namespace

dosfile& dosfile::operator=(dosfile&& o) noexcept {
  if (this != &o) {
    close();
    fp_ = o.fp_;
    ended_ = o.ended_;
    o.fp_ = nullptr;
  }
  return *this;
}

int dosfile::close() {
  if (!fp_) return 0;
  int r = std::fclose(fp_);
  fp_ = nullptr;
  return r == 0 ? 0 : -1;
}

int dosfile::get() {
  if (!fp_ || ended_) return EOF;
  int c = std::getc(fp_);
  if (c == EOF || c == eof_mark) {
    ended_ = true;
    return EOF;
  }
  if (c == '\r') {
    int next = std::getc(fp_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, fp_);
  }
  return c;
}

bool dosfile::getline(std::string& line, size_t max) {
  line.clear();
  while (line.size() < max) {
    int c = get();
    if (c == EOF) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

bool dosfile::write(std::string_view text) {
  if (!fp_) return false;
  size_t from = 0;
  while (from < text.size()) {
    size_t lf = text.find('\n', from);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    if (std::fwrite(text.data() + from, 1, end - from, fp_) != end - from) return false;
    if (lf == std::string_view::npos) break;
    if (std::fwrite("\r\n", 1, 2, fp_) != 2) return false;
    from = lf + 1;
  }
  return true;
}

bool dosfile::sync() {
  if (!fp_ || std::fflush(fp_) != 0) return false;
  return ::fsync(::fileno(fp_)) == 0;
}

std::string dos_hostpath(const environment& env, std::string_view dosname) {
  std::string name;
  std::string_view rest = dosname;
  std::string prefix;
  uint8_t d = rest.size() >= 2 ? fold(static_cast<uint8_t>(rest[0])) : 0;
  if (d >= 'A' && d <= 'Z' && rest[1] == ':') {
    rest.remove_prefix(2);
    auto dir = env.get(std::string("KOB_DRIVE_") + static_cast<char>(d));
    if (dir && !dir->empty()) {
      prefix = *dir;
      while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
      // "X:NAME" is taken from the top of the drive, as no current directory is kept per drive.
      if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) prefix += '/';
    }
  }
  for (size_t i = 0; i < rest.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(rest[i]);
    if (sj_islead(c) && i + 1 < rest.size()) {
      name += rest.substr(i, 2);
      ++i;
    } else {
      name += c == '\\' ? '/' : static_cast<char>(c);
    }
  }
  return prefix + hostbytes(env, name);
}

std::string dos_resolve(const environment& env, std::string_view dosname) {
  std::string path = dos_hostpath(env, dosname);
  if (path.empty() || exists(path)) return path;
  std::string out = path[0] == '/' ? "/" : "";
  size_t from = out.size();
  bool lost = false;  // a part matched nothing: the rest cannot be found either
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string part = path.substr(from, end - from);
    if (!part.empty()) {
      std::string exact = out + part;
      if (!lost && part != "." && part != ".." && !exists(exact)) {
        if (auto f = findfolded(out, part)) part = *f;
        else lost = true;
      }
      out += part;
      if (slash != std::string::npos) out += '/';
    }
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return out;
}

std::string dos_foundcase(const environment& env, std::string_view dosname) {
  std::string found = dos_fromhost(env, dos_resolve(env, dosname));
  std::vector<std::string_view> foundparts;
  for (size_t from = 0; from <= found.size();) {
    size_t slash = std::min(found.find('/', from), found.size());
    if (slash > from) foundparts.emplace_back(found.data() + from, slash - from);
    from = slash + 1;
  }
  // The name's parts map one to one onto the last parts of the host path.
  std::vector<std::pair<size_t, size_t>> parts;  // offset and length in dosname
  size_t start = dosname.size() >= 2 && dosname[1] == ':' ? 2 : 0;
  for (size_t i = start; i <= dosname.size(); ++i) {
    if (i < dosname.size() && sj_islead(static_cast<uint8_t>(dosname[i])) && i + 1 < dosname.size()) {
      ++i;
      continue;
    }
    if (i == dosname.size() || dosname[i] == '\\' || dosname[i] == '/') {
      if (i > start) parts.emplace_back(start, i - start);
      start = i + 1;
    }
  }
  std::string out(dosname);
  for (size_t n = 1; n <= parts.size() && n <= foundparts.size(); ++n) {
    auto [at, len] = parts[parts.size() - n];
    std::string_view f = foundparts[foundparts.size() - n];
    if (sameignoringcase(out.substr(at, len), f)) out.replace(at, len, f);
  }
  return out;
}

dosfile dos_open(const environment& env, std::string_view dosname, dosmode mode) {
  std::string path = dos_resolve(env, dosname);
  if (path.empty()) return dosfile();
  return dosfile(file_fopen(path, modestring(mode)).release());
}

std::string dos_fromhost(const environment& env, std::string_view hostpath) {
  if (allascii(hostpath)) return std::string(hostpath);
  std::string cs = localecodeset(env);
  if (!cs.empty()) {
    if (auto s = iconvname("CP932", cs.c_str(), hostpath)) return *s;
    return std::string(hostpath);
  }
  std::string out;
  if (utf8_to_sjis(hostpath, out)) return out;
  return std::string(hostpath);
}

std::string dos_exedir(std::string_view progpath) {
  if (size_t slash = progpath.rfind('/'); slash != std::string_view::npos)
    return std::string(progpath.substr(0, slash + 1));
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), PATH_MAX);
  std::string exe = n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
  size_t s = exe.rfind('/');
  return s != std::string::npos ? exe.substr(0, s + 1) : "./";
}

std::string dos_sharedir(std::string_view exedir) {
  std::string dir(exedir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  constexpr std::string_view bin = "/bin";
  if (dir.size() < bin.size() || dir.compare(dir.size() - bin.size(), bin.size(), bin) != 0) return "";
  std::string share = dir.substr(0, dir.size() - bin.size()) + "/share/kob/";
  struct stat st;
  return ::stat(share.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? share : "";
}

std::string dos_stationdir(const environment& env) {
  if (auto x = env.get("XDG_DATA_HOME"); x && !x->empty() && (*x)[0] == '/') return *x + "/kob/";
  if (auto h = env.get("HOME"); h && !h->empty()) return *h + "/.local/share/kob/";
  return "";
}

bool path_within(const std::string& path, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code e1, e2;
  fs::path p = fs::weakly_canonical(fs::absolute(path, e1), e1);
  fs::path d = fs::weakly_canonical(fs::absolute(dir, e2), e2);
  if (e1 || e2) return false;
  auto [dend, pend] = std::mismatch(d.begin(), d.end(), p.begin(), p.end());
  // The directory's own trailing "/" leaves an empty last part.
  return dend == d.end() || (std::next(dend) == d.end() && dend->empty());
}

std::string dos_progdir(const environment& env, std::string_view progpath) {
  std::string dir;
  if (auto d = env.get("KOB_DIR"); d && !d->empty()) {
    dir = d->back() == '/' ? *d : *d + "/";
  } else {
    dir = dos_exedir(progpath);
    if (!dos_sharedir(dir).empty()) {
      std::string station = dos_stationdir(env);
      std::vector<char> cwd(PATH_MAX + 1);
      if (::getcwd(cwd.data(), PATH_MAX) && exists(dos_resolve(env, "KOB.CFG")))
        dir = std::string(cwd.data()) + "/";
      else if (!station.empty())
        dir = station;
    }
  }
  return dos_fromhost(env, dir);
}

std::string dos_datadir(const environment& env, std::string_view progpath, std::string_view name) {
  std::string dir = dos_progdir(env, progpath);
  if (exists(dos_resolve(env, dir + std::string(name)))) return dir;
  std::string share = dos_sharedir(dos_exedir(progpath));
  if (!share.empty() && exists(share + std::string(name))) return dos_fromhost(env, share);
  return dir;
}

}  // namespace kob
