// The resume file: one fixed byte layout, written through a work name and read back once.
#include "entry/resume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

namespace rf = resumefile;

// The program file this build is made as; the date and time tell builds apart.
constexpr const char* ident_text = "kob " __DATE__ " " __TIME__ " RESUME FILE";

void putword(std::string& b, int at, int16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
int16_t getword(std::string_view b, int at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Text up to max bytes and its zero byte; the rest of the room stays zero.
void puttext(std::string& b, int at, std::string_view text, int max) {
  size_t n = std::min(text.size(), static_cast<size_t>(max));
  n = std::min(n, text.find('\0'));
  std::memcpy(b.data() + at, text.data(), n);
}
// The text of a zero-terminated room of size bytes, at most max of them.
std::string_view gettext(std::string_view b, int at, int size, int max) {
  std::string_view room = b.substr(at, size);
  return room.substr(0, std::min(room.find('\0'), static_cast<size_t>(max)));
}

void putslot(std::string& b, int at, const logrec& r, const pagestate& st) {
  for (int f = 0; f < rf::slot_fields; ++f)
    puttext(b, at + f * rf::slot_fieldsize, r.get(f), rf::slot_fieldsize - 1);
  putword(b, at + rf::slot_field, st.field);
  putword(b, at + rf::slot_fresh, st.fresh);
  std::memcpy(b.data() + at + rf::slot_memo, st.memo.data(), pagememo_len);
}
void getslot(std::string_view b, int at, logrec& r, pagestate& st) {
  for (int f = 0; f < rf::slot_fields; ++f)
    r.set(f, gettext(b, at + f * rf::slot_fieldsize, rf::slot_fieldsize, rf::slot_fieldsize - 1));
  st.field = getword(b, at + rf::slot_field);
  st.fresh = getword(b, at + rf::slot_fresh);
  std::memcpy(st.memo.data(), b.data() + at + rf::slot_memo, pagememo_len);
  st.memo[pagememo_len] = '\0';
}

bool identified(std::string_view b, int at) {
  auto id = resume_ident();
  return b.size() >= static_cast<size_t>(at + rf::ident_size) &&
         std::memcmp(b.data() + at, id.data(), id.size()) == 0;
}

}  // namespace

std::array<char, resumefile::ident_size> resume_ident() {
  std::array<char, rf::ident_size> id{};
  std::strncpy(id.data(), ident_text, id.size() - 1);
  return id;
}

std::string resume_name(const environment& env, std::string_view progpath) {
  std::string_view base = progpath.substr(progpath.find_last_of("/\\") + 1);
  base = base.substr(0, base.find('.'));
  std::string name(base.empty() ? "KOB" : base);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return dos_progdir(env, progpath) + name + ".RES";
}

std::string resume_bytes(const resumeparts& p) {
  std::string b(rf::size, '\0');
  auto id = resume_ident();
  std::memcpy(b.data(), id.data(), id.size());
  for (int s = 0; s < entry_slots; ++s) putslot(b, rf::slots + s * rf::slot_size, p.pages[s], p.entry.slot[s]);
  putword(b, rf::page, p.entry.page);
  std::memcpy(b.data() + rf::common_memo, p.entry.common.data(), pagememo_len);
  b[rf::alarm_hour] = static_cast<char>(p.frame.alarm_hour);
  b[rf::alarm_minute] = static_cast<char>(p.frame.alarm_minute);
  for (int i = 0; i < 16; ++i) putword(b, rf::palette + 2 * i, p.cfg.pal[i]);
  putword(b, rf::cwinput, p.frame.cwinput);
  for (int i = 0; i < 9; ++i)
    puttext(b, rf::memories + i * rf::memory_size, p.cfg.rmem[i], rf::memory_size - 1);
  putword(b, rf::interval, p.cfg.rsa);
  for (int i = 0; i < history_depth; ++i)
    puttext(b, rf::history + i * rf::history_size, {p.entry.history[i].data(), history_call}, history_call);
  for (int i = 0; i < undo_depth; ++i)
    putslot(b, rf::undo + i * rf::slot_size, p.entry.undo[i].rec, p.entry.undo[i].st);
  std::memcpy(b.data() + rf::trailer, id.data(), id.size());
  return b;
}

resumeread resume_parse(std::string_view b, const resumeparts& p) {
  if (!identified(b, 0)) return resumeread::badheader;
  if (b.size() < static_cast<size_t>(rf::size)) return resumeread::baddata;
  if (!identified(b, rf::trailer)) return resumeread::badheader;
  for (int s = 0; s < entry_slots; ++s) getslot(b, rf::slots + s * rf::slot_size, p.pages[s], p.entry.slot[s]);
  p.entry.page = getword(b, rf::page);
  std::memcpy(p.entry.common.data(), b.data() + rf::common_memo, pagememo_len);
  p.entry.common[pagememo_len] = '\0';
  p.frame.alarm_hour = static_cast<uint8_t>(b[rf::alarm_hour]);
  p.frame.alarm_minute = static_cast<uint8_t>(b[rf::alarm_minute]);
  // A palette value has three hexadecimal digits.
  for (int i = 0; i < 16; ++i) p.cfg.pal[i] = static_cast<int16_t>(getword(b, rf::palette + 2 * i) & 0xFFF);
  p.frame.cwinput = getword(b, rf::cwinput);
  for (int i = 0; i < 9; ++i)
    p.cfg.rmem[i] = std::string(gettext(b, rf::memories + i * rf::memory_size, rf::memory_size, rf::memory_size - 1));
  p.cfg.rsa = getword(b, rf::interval);
  for (int i = 0; i < history_depth; ++i) {
    historycall c = blank_historycall();
    std::string_view call = gettext(b, rf::history + i * rf::history_size, rf::history_size, history_call);
    std::memcpy(c.data(), call.data(), call.size());
    p.entry.history[i] = c;
  }
  for (int i = 0; i < undo_depth; ++i)
    getslot(b, rf::undo + i * rf::slot_size, p.entry.undo[i].rec, p.entry.undo[i].st);
  return resumeread::restored;
}

resumeread resume_read(console& con, const environment& env, std::string_view name, bool ctrl,
                       const resumeparts& parts) {
  std::string path = dos_resolve(env, name);
  if (ctrl) {
    ::unlink(path.c_str());
    return resumeread::fresh;
  }
  con.write("Resume_File=\e[36m" + std::string(name) + "\e[m 読込中。\n");
  // Only a plain file: a device or pipe under this name must not hold the start.
  filefd f = file_open(path, O_RDONLY);
  if (!f.ok()) {
    con.write("    \e[35m読込失敗\e[m。 レジューム出来ません。(resume_read,open)\n");
    con.write("    レジュームを利用する場合は、ＫＯＢを \e[43m STOP \e[m \e[43m 1 \e[m で終了して下さい。\n");
    return resumeread::fresh;
  }
  std::string bytes(rf::size, '\0');
  ssize_t n = read_full(f.get(), bytes.data(), bytes.size());
  bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  f.close();
  // The whole file is checked before anything is taken from it.
  entrypages pages = parts.pages;
  entrystate entry = parts.entry;
  framestate frame;
  frame.alarm_hour = parts.frame.alarm_hour;
  frame.alarm_minute = parts.frame.alarm_minute;
  frame.cwinput = parts.frame.cwinput;
  cfgdata cfg;
  cfg.pal = parts.cfg.pal;
  cfg.rmem = parts.cfg.rmem;
  cfg.rsa = parts.cfg.rsa;
  resumeread got = resume_parse(bytes, {pages, entry, frame, cfg});
  if (got != resumeread::restored) return got;
  parts.pages = pages;
  parts.entry = entry;
  parts.frame.alarm_hour = frame.alarm_hour;
  parts.frame.alarm_minute = frame.alarm_minute;
  parts.frame.cwinput = frame.cwinput;
  parts.cfg.pal = cfg.pal;
  parts.cfg.rmem = cfg.rmem;
  parts.cfg.rsa = cfg.rsa;
  if (::unlink(path.c_str()) != 0)
    con.write("    \e[35m消去失敗\e[m。 次回起動時ご\e[33m注意\e[m下さい。(resume_read,remove)\n");
  return resumeread::restored;
}

resumewrite resume_write(const environment& env, std::string_view name, const resumeparts& parts,
                         const std::function<void(resumestep)>& at) {
  std::string path = dos_resolve(env, name);
  std::string work = path;
  work.back() = '$';
  std::string bytes = resume_bytes(parts);
  // A FIFO left under the work name must not hold the way out: file_open refuses it.
  int fd = file_open(work, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW).release();
  if (fd < 0) return resumewrite::cannotcreate;
  if (at) at(resumestep::created);
  bool ok = write_all(fd, bytes);
  if (ok && at) at(resumestep::written);
  ok = ok && sync_file(fd);
  ok = ::close(fd) == 0 && ok;
  if (ok && at) at(resumestep::synced);
  ok = ok && ::rename(work.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(work.c_str());
    return resumewrite::writefailed;
  }
  sync_dir_of(path);
  if (at) at(resumestep::renamed);
  return resumewrite::saved;
}

}  // namespace kob
