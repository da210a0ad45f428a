// The memo form: a window over the memo row with the page letters on its title row.
#include "entry/memo.h"

#include <string>

#include "entry/pages.h"
#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "frame/kobhelp.h"
#include "frame/mousehook.h"
#include "frame/screenframe.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/formedit.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr int memo_width = 71;
constexpr int memo_rows = 3;
constexpr int memo_col = 4;
constexpr int label_col = 6;
constexpr int value_col = 17;
constexpr int memo_keyset = 4;
constexpr uint16_t memo_exits = exitkey::home | exitkey::help | exitkey::rollup | exitkey::rolldown;

std::string text_of(const pagememo& m) { return std::string(m.data(), pagememo_len); }
void store(pagememo& m, const std::string& text) {
  m = blank_memo();
  text.copy(m.data(), std::min<size_t>(text.size(), pagememo_len));
}

void draw_letters(kobctx& k, int row, int page) {
  for (int p = 0; p < entry_pages; ++p)
    putstr_at(k.m, memo_letters_col + 2 * p, row, page_letter(k, p), p == page ? attr_reverse_white : attr_white);
}

}  // namespace

int memo_form(kobctx& k, memostate& s) {
  int clicked = k.t.mouse.index;
  if (clicked == mouse_index_page_memo) s.line = 0;
  if (clicked == mouse_index_common_memo) s.line = 1;
  int page = k.entry.page;
  fep_on(k.t);
  int title = k.cfg.memorow - 2;
  if (title < 0) title = 0;
  if (title + memo_rows + 1 > screen_rows) title = screen_rows - memo_rows - 1;
  dialog_open(k, memo_col, title, memo_width, memo_rows, "");
  std::string colours(k.cfg.ic.begin(), k.cfg.ic.end());
  for (;;) {
    fkey_set(k, memo_keyset);
    k.t.mouse.target = mouse_target_memo;
    k.t.mouse.index = -1;
    // Keys typed ahead stay, as in the entry form: HOME and the memo typed in one go land in it.
    draw_letters(k, title, page);
    std::string pagetext = text_of(k.entry.slot[page].memo), common = text_of(k.entry.common);
    formitem items[] = {
        {"ページメモ:", &pagetext, label_col, value_col, title + 1, pagememo_len, 1, 0},
        {" 共通メモ :", &common, label_col, value_col, title + 2, pagememo_len, 1, 0},
    };
    k.t.editor.formstart = 100 + s.line;
    int key = formedit(k.t, items, 0, memo_exits, colours);
    store(k.entry.slot[page].memo, pagetext);
    store(k.entry.common, common);
    s.line = k.t.editor.formstart;
    if (key == fskey::rolldown) {
      page = (page + 1) % entry_pages;
    } else if (key == fskey::rollup) {
      page = (page + entry_pages - 1) % entry_pages;
    } else if (key == fskey::home) {
      s.line = 1;
    } else if (key == mouse_code_page && k.t.mouse.index >= 0 && k.t.mouse.index < entry_pages) {
      if (k.t.mouse.index == page) s.line = 1;
      page = k.t.mouse.index;
    } else if (key == mouse_code_memo && (k.t.mouse.index == 0 || k.t.mouse.index == 1)) {
      s.line = k.t.mouse.index;
    } else if (key == fskey::help) {
      fep_off(k.t);
      kob_help(k, {k.frame.cwinput ? helpno::cw_memo : helpno::memo, help_last});
      fep_on(k.t);
    } else {
      break;
    }
  }
  dialog_close(k);
  fep_off(k.t);
  k.t.editor.line.fkeyexits = fkeys_all;
  fkey_set(k, 0);
  return page;
}

}  // namespace kob
