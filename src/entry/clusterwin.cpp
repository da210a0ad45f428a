// The cluster window's loop: drawn again when a line comes or the link changes, a command typed
// in printable ASCII and sent with RETURN.
#include "entry/clusterwin.h"

#include <cstdio>

#include "entry/clusterrun.h"
#include "entry/kobctx.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int first_row = 2;
constexpr int text_rows = screen_rows - 6;  // heading, command row, key row, function-key line
constexpr int command_row = screen_rows - 3;
constexpr size_t command_max = 70;
constexpr uint8_t attr_red = 0x41;
constexpr int key_bs = 8, key_del = 0x7f;

std::string heading(const kobctx& k) {
  const spotcounts& n = k.cluster.feed.counts;
  char buf[200];
  std::string state = k.cluster.link ? cluster_titletext(k.cluster.link->status()) : "DXC なし (KOB_CLUSTER)";
  std::snprintf(buf, sizeof buf, "【DXクラスタ】 %s  スポット %llu  捨てた行 %llu", state.c_str(),
                static_cast<unsigned long long>(n.spots), static_cast<unsigned long long>(n.badall()));
  return buf;
}

}  // namespace

void cluster_window(kobctx& k) {
  machine& m = k.m;
  term& t = k.t;
  uint64_t shown = ~0ull;
  uint32_t linkseen = ~0u;
  auto changes = [&k] { return k.cluster.link ? k.cluster.link->status().changes : 0u; };
  auto idle = t.hooks.idle;
  auto edit = t.hooks.edit;
  t.hooks.edit = [&] {
    if (idle) idle();
    return k.cluster.feed.textversion != shown || changes() != linkseen ? 1 : 0;
  };
  std::string command, note;
  for (;;) {
    shown = k.cluster.feed.textversion;
    linkseen = changes();
    fill_char(m, 0, 1, screen_cols - 1, screen_rows - 2, ' ');
    fill_attr(m, 0, 1, screen_cols - 1, screen_rows - 2, attr_white);
    putstr_at(m, 1, 1, sj_head(heading(k), 78), attr_cyan);
    if (k.cluster.link && !k.cluster.link->status().error.empty())
      putstr_at(m, 40, 1, sj_head("最後の失敗: " + k.cluster.link->status().error, 39), attr_red);
    const auto& texts = k.cluster.feed.texts;
    size_t from = texts.size() > static_cast<size_t>(text_rows) ? texts.size() - text_rows : 0;
    for (size_t i = from; i < texts.size(); ++i)
      putstr_at(m, 1, first_row + static_cast<int>(i - from), texts[i], attr_white);
    putstr_at(m, 1, command_row, "> " + command + "_", attr_cyan);
    if (!note.empty()) putstr_at(m, 50, command_row, note, attr_red);
    putstr_at(m, 1, screen_rows - 2, "コマンド (SH/DX など) RETURN: 送る  TAB/ESC: バンドマップに戻る", attr_cyan);
    int key = editkey(t);
    if (key == 0) continue;
    note.clear();
    if (key == key::tab || key == key::esc) break;
    if (key == key::ret) {
      if (command.empty()) continue;
      if (k.cluster.link && k.cluster.link->send(command)) {
        k.cluster.feed.echo(command);
        command.clear();
      } else {
        note = "送れません (未接続)";
      }
    } else if (key == key_bs || key == key_del) {
      if (!command.empty()) command.pop_back();
    } else if (key == key::fs) {
      (void)m.kbd.poll(0);  // a special key's letter: nothing here
    } else if (key >= 0x20 && key < 0x7f && command.size() < command_max) {
      command += static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
    }
  }
  t.hooks.edit = edit;
}

}  // namespace kob
