// The resume file KOB.RES: the state of the entry screen saved at the end of a run and read back
// (and deleted) at the next start.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "entry/entrystate.h"
#include "cfg/cfgdata.h"
#include "frame/framestate.h"
#include "cfg/logrec.h"
#include "platform/console.h"
#include "platform/devices.h"

namespace kob {

// Byte offsets of the file, all 16-bit values little-endian. An entry slot is 21 fields of 56
// bytes, the current field, the fresh flag, the 60-byte page memo and 4 reserved bytes.
namespace resumefile {
inline constexpr int ident_size = 56;
inline constexpr int slot_fields = 21;
inline constexpr int slot_fieldsize = 56;
inline constexpr int slot_field = slot_fields * slot_fieldsize;  // 1176
inline constexpr int slot_fresh = slot_field + 2;
inline constexpr int slot_memo = slot_fresh + 2;
inline constexpr int slot_reserved = slot_memo + 60;
inline constexpr int slot_size = slot_reserved + 4;  // 1244
inline constexpr int slots = ident_size;
inline constexpr int page = slots + 13 * slot_size;
inline constexpr int common_memo = page + 2;
inline constexpr int common_memo_size = 64;  // 60 bytes of text, a zero byte, 3 reserved
inline constexpr int alarm_hour = common_memo + common_memo_size;
inline constexpr int alarm_minute = alarm_hour + 1;
inline constexpr int palette = alarm_minute + 1;  // 16 words P00..P15
inline constexpr int cwinput = palette + 16 * 2;
inline constexpr int memories = cwinput + 2;  // R01..R09 and one slot no setting fills
inline constexpr int memory_count = 10;
inline constexpr int memory_size = 80;
inline constexpr int interval = memories + memory_count * memory_size;
inline constexpr int history = interval + 2;  // 16 calls of 8 bytes, newest first
inline constexpr int history_size = 8;
inline constexpr int undo = history + history_depth * history_size;  // oldest first
inline constexpr int trailer = undo + undo_depth * slot_size;
inline constexpr int size = trailer + ident_size;  // 27268
}  // namespace resumefile

// The parts of the run that the file holds.
struct resumeparts {
  entrypages& pages;  // pages Ａ to Ｌ, then the defaults entry
  entrystate& entry;                       // page, slots, common memo, history, undo
  framestate& frame;                       // alarm, CW input mode
  cfgdata& cfg;                            // palette, CW memories, auto-repeat interval
};

inline constexpr const char* msg_resume_header =
    "レジュームファィルヘッダが\e[35m異常\e[mです。\n\e[32m[CTRL]\e[mを押しながら\e[36m再起動\e[mして下さい。";
inline constexpr const char* msg_resume_data =
    "\e[33mレジュームファィル\e[mが\e[35m異常\e[mです。\n\e[32m[CTRL]\e[mを押しながら\e[36m再起動\e[mして下さい。";
inline constexpr const char* msg_resume_create = "\e[35m書込失敗\e[m。次回レジューム出来ません。";
inline constexpr const char* msg_resume_write =
    "書込異常。 次回レジューム出来ません。\nレジュームフアイル \e[36m[KOB.RES]\e[m を\e[35m削除\e[mして下さい。";
inline constexpr const char* msg_resume_saved = "レジュームデータを保存しました。";

// The 56 bytes that begin and end every file this build writes.
std::array<char, resumefile::ident_size> resume_ident();

// The file's name as a DOS name: the program directory and the program's name with ".RES".
std::string resume_name(const environment& env, std::string_view progpath);

// The whole file for the parts.
std::string resume_bytes(const resumeparts& parts);

enum class resumeread { fresh, restored, badheader, baddata };
// The parts from a file's bytes; nothing changes unless the whole file is sound.
resumeread resume_parse(std::string_view bytes, const resumeparts& parts);

// The start-up step: with ctrl the file is deleted silently; else its loading line, the read and
// the deletion. fresh when there was nothing to read; badheader and baddata leave the file.
resumeread resume_read(console& con, const environment& env, std::string_view name, bool ctrl,
                       const resumeparts& parts);

// Where a save stands; a test stops the program at each.
enum class resumestep { created, written, synced, renamed };
enum class resumewrite { saved, cannotcreate, writefailed };
// Written to a work name beside the file, synced and renamed over it, so the file's name never
// holds a half file.
resumewrite resume_write(const environment& env, std::string_view name, const resumeparts& parts,
                         const std::function<void(resumestep)>& at = nullptr);

}  // namespace kob
