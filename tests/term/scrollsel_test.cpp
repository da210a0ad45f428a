// The scroll list: item ranges of both modes, the page and jump keys, key sets, key function, mouse.
#include "term/scrollsel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "term/keyin.h"
#include "term/windows.h"
#include "termfixture.h"

namespace kob {
namespace {

using testing::termfixture;

std::string item_text(int n) { return "ITEM " + std::to_string(n); }

std::string fs(char letter) { return std::string{static_cast<char>(key::fs), letter}; }
std::string k(int code) { return std::string(1, static_cast<char>(code)); }

// A window at rows 0..7: item rows 1..7, the middle row 4.
struct listfixture : termfixture {
  listfixture() { win_open(t, 0, 0, 20, 8, 10, "LIST"); }
  // What the item rows showed at the first wait for a key.
  std::vector<std::string> shown;
  // The list drops type-ahead when it redraws, so keys are typed one at a time while it waits
  // for a key (it refreshes the display then); an FS key comes with its letter.
  std::vector<std::string> script;
  bool terminal = false;  // the keys are a terminal's sequences, for the real decoder
  int refreshes = -1;
  void type(std::string keys) {
    std::vector<std::string> each;
    for (size_t i = 0; i < keys.size();) {
      size_t n = keys[i] == key::fs ? 2 : 1;
      each.push_back(keys.substr(i, n));
      i += n;
    }
    start(std::move(each), false);
  }
  void type_terminal(std::vector<std::string> sequences) { start(std::move(sequences), true); }
  void start(std::vector<std::string> keys, bool on_terminal) {
    script = std::move(keys);
    terminal = on_terminal;
    refreshes = tm.disp.refreshes;
    tm.keys.on_empty = [this] {
      if (++empties > 200000) throw testing::keysranout();
      if (script.empty() || tm.keys.pending() != 0 || tm.disp.refreshes == refreshes) return;
      refreshes = tm.disp.refreshes;
      if (shown.empty())
        for (int r = 1; r <= 7; ++r) shown.push_back(span(r, 0, 19));
      if (terminal) tm.keys.type(script.front());
      else tm.keys.push(script.front());
      script.erase(script.begin());
    };
  }
};

TEST(scrollsel, item_ranges_of_selection_and_view_mode) {
  struct row {
    const char* name;
    bool select;
    int start, first, last;
    std::vector<std::string> rows;
  };
  const row rows[] = {
      {"selection: the first item can reach the middle row", true, 1, 1, 3,
       {"", "", "", "ITEM 1", "ITEM 2", "ITEM 3", ""}},
      {"selection: the last item too", true, 3, 1, 3,
       {"", "ITEM 1", "ITEM 2", "ITEM 3", "", "", ""}},
      {"selection: a start past the end is held", true, 99, 1, 3,
       {"", "ITEM 1", "ITEM 2", "ITEM 3", "", "", ""}},
      {"view: a short list sits on the top row", false, 1, 1, 3,
       {"ITEM 1", "ITEM 2", "ITEM 3", "", "", "", ""}},
      {"view: the first item never leaves the top row", false, 1, 1, 20,
       {"ITEM 1", "ITEM 2", "ITEM 3", "ITEM 4", "ITEM 5", "ITEM 6", "ITEM 7"}},
      {"view: the last item never leaves the bottom row", false, 20, 1, 20,
       {"ITEM 14", "ITEM 15", "ITEM 16", "ITEM 17", "ITEM 18", "ITEM 19", "ITEM 20"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    listfixture f;
    f.type(k(key::ret));
    int r = rw.select ? scrollsel(f.t, item_text, rw.start, rw.first, rw.last)
                      : scrollview(f.t, item_text, rw.start, rw.first, rw.last);
    EXPECT_EQ(f.shown, rw.rows);
    EXPECT_EQ(r, f.t.scroll.current);
    EXPECT_EQ(f.tm.attr(0, 4), rw.select ? scroll_end_attr : scroll_item_attr);
  }
}

TEST(scrollsel, keys_move_the_current_item) {
  struct row {
    const char* name;
    std::string keys;
    int start;
    int result;
  };
  const row rows[] = {
      {"up at the first item does nothing", k(key::up) + k(key::up), 1, 1},
      {"down and up", k(key::down) + k(key::down) + k(key::up), 10, 11},
      {"down stops at the last item", k(key::down) + k(key::down), 50, 50},
      {"home/clr jumps to the first", fs('C'), 30, 1},
      {"shift+home/clr jumps to the last", fs('X'), 30, 50},
      {"roll up goes forward by the item rows", fs('U'), 10, 17},
      {"roll down goes back by the item rows", fs('S'), 10, 3},
      {"roll down is held at the first", fs('S'), 4, 1},
      {"other keys are ignored", "zq" + fs('a'), 10, 10},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    listfixture f;
    f.type(rw.keys + k(key::ret));
    EXPECT_EQ(scrollsel(f.t, item_text, rw.start, 1, 50), rw.result);
  }
}

TEST(scrollsel, terminal_sequences_through_the_decoder) {
  struct row {
    const char* terminal;
    std::vector<std::string> keys;
    int result;  // from item 10
  };
  const row rows[] = {
      {"xterm arrows", {"\e[B", "\e[B", "\e[A", "\r"}, 11},
      {"SS3 arrows", {"\eOB", "\eOB", "\r"}, 12},
      {"xterm page down is roll up", {"\e[6~", "\r"}, 17},
      {"xterm home", {"\e[H", "\r"}, 1},
      {"the Linux console home", {"\e[1~", "\r"}, 1},
      {"the Linux console page up is roll down", {"\e[5~", "\r"}, 3},
      {"kitty down, press and release", {"\e[1;1:1B\e[1;1:3B", "\e[13u"}, 11},
      {"kitty shift+home", {"\e[1;2:1H", "\e[13u"}, 50},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    listfixture f;
    f.type_terminal(rw.keys);
    EXPECT_EQ(scrollsel(f.t, item_text, 10, 1, 50), rw.result);
  }
}

TEST(scrollsel, an_arrow_moves_the_rows_and_keeps_the_bar_on_the_middle_row) {
  listfixture f;
  std::vector<std::string> after;
  bool typed = false;
  f.tm.keys.on_empty = [&] {
    if (!typed) {
      typed = true;
      f.tm.keys.push(k(key::down));
    } else if (after.empty()) {
      for (int r = 1; r <= 7; ++r) after.push_back(f.span(r, 0, 19));
      EXPECT_EQ(f.tm.attr(3, 4), scroll_bar_attr);
      EXPECT_EQ(f.tm.attr(3, 3), scroll_item_attr);
      f.tm.keys.push(k(key::ret));
    }
  };
  EXPECT_EQ(scrollsel(f.t, item_text, 10, 1, 50), 11);
  const std::vector<std::string> want = {"ITEM 8",  "ITEM 9",  "ITEM 10", "ITEM 11",
                                         "ITEM 12", "ITEM 13", "ITEM 14"};
  EXPECT_EQ(after, want);
}

TEST(scrollsel, key_sets_end_the_list) {
  struct row {
    const char* name;
    std::string key;
    int result;  // the item is 7
  };
  const row rows[] = {
      {"ESC in set A", k(key::esc), static_cast<int16_t>(0x801B)},
      {"a byte in set B", "b", 7},
      {"an FS letter in set C", fs('a'), static_cast<int16_t>(0x9C61)},
      {"an FS letter in set D", fs('j'), 7},
      {"RETURN", k(key::ret), 7},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    listfixture f;
    scrollsel_reset(f.t);
    scrollsel_keys(f.t, k(key::esc), "b", "a", "j");
    f.type(rw.key);
    int r = scrollsel(f.t, item_text, 7, 1, 50);
    EXPECT_EQ(r, rw.result);
    if (r < 0) {
      EXPECT_EQ(scroll_key(r) & 0xFF, static_cast<uint8_t>(rw.key.back()));
    }
  }
}

TEST(scrollsel, shift_takes_the_waiting_arrows_at_once_and_keeps_the_key_after_them) {
  struct row {
    const char* name;
    std::string burst;  // typed at once while SHIFT is held
    int result;
  };
  const row rows[] = {
      {"RETURN after the arrows", k(key::down) + k(key::down) + k(key::down) + k(key::ret), 13},
      {"SHIFT+HOME/CLR after the arrows", k(key::down) + k(key::down) + fs('X'), 50},
      {"an FS key of set C after the arrows", k(key::up) + fs('k'), static_cast<int16_t>(0x9C6B)},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    listfixture f;
    scrollsel_reset(f.t);
    scrollsel_keys(f.t, "", "", "k", "");
    f.tm.keys.set_shift(shiftbit::shift);
    int bursts = 0;
    f.tm.keys.on_empty = [&] {
      if (++f.empties > 200000) throw testing::keysranout();
      if (f.tm.disp.refreshes == 0) return;  // the first redraw drops type-ahead
      if (bursts++ == 0) {
        f.tm.keys.push(rw.burst);
      } else if (f.tm.keys.pending() == 0) {
        f.tm.keys.push(k(key::ret));
      }
    };
    EXPECT_EQ(scrollsel(f.t, item_text, 10, 1, 50), rw.result);
  }
}

TEST(scrollsel, a_key_function_that_resets_the_list_while_it_runs_outlives_the_reset) {
  // Closures alive at this moment, by the address of their probe.
  static std::set<const void*> alive;
  struct probe {
    probe() { alive.insert(this); }
    probe(const probe&) { alive.insert(this); }
    ~probe() { alive.erase(this); }
  };
  listfixture f;
  bool survived = false;
  scrollsel_keyfn(f.t, [p = probe{}, &survived](term& t, int key) {
    scrollsel_reset(t);  // as a nested list of another screen does before its own keys
    survived = alive.count(&p) != 0;
    return key == key::ret ? 1 : 0;
  });
  f.type(k(key::ret));
  EXPECT_EQ(scrollsel(f.t, item_text, 6, 1, 50), 6);
  EXPECT_TRUE(survived);
  EXPECT_TRUE(static_cast<bool>(f.t.scroll.keyfn));  // restored after the call
}

TEST(scrollsel, a_negative_start_shows_the_item_of_the_last_call) {
  listfixture f;
  f.type(k(key::down) + k(key::down) + k(key::ret));
  EXPECT_EQ(scrollsel(f.t, item_text, 5, 1, 50), 7);
  f.type(k(key::down) + k(key::ret));
  EXPECT_EQ(scrollsel(f.t, item_text, -1, 1, 50), 8);
}

TEST(scrollsel, the_key_function_may_move_the_list_and_its_changes_to_the_sets_are_undone) {
  listfixture f;
  scrollsel_reset(f.t);
  scrollsel_keys(f.t, "", "e", "", "");
  std::vector<int> asked;
  scrollsel_keyfn(f.t, [&](term& t, int key) {
    asked.push_back(key);
    if (key == 'g') {
      scrollsel_keys(t, "", "", "", "");  // must not outlive the call
      scroll_setitem(t, 40);
      return 0;
    }
    return scroll_defaultkeys(t, key);
  });
  f.type("ge");
  EXPECT_EQ(scrollsel(f.t, item_text, 5, 1, 50), 40);
  EXPECT_EQ(asked, (std::vector<int>{'g', 'e'}));
  EXPECT_EQ(f.t.scroll.setb, "e");
}

TEST(scrollsel, the_wait_hook_answers_while_no_key_is_waiting) {
  listfixture f;
  scrollsel_reset(f.t);
  scrollsel_keys(f.t, "", "", "Z", "");
  int calls = 0;
  int r = scrollsel(f.t, item_text, 9, 1, 50, [&] { return ++calls == 3 ? 0x1C5A : 0; });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(scroll_key(r), 0x1C5A);
}

// The list sleeps until a key comes, or with a wait hook until the next second; the hook runs
// before each sleep, so what it shows of an item moved to comes with the move.
TEST(scrollsel, the_list_sleeps_until_a_key_or_the_next_second) {
  struct row {
    const char* name;
    bool hooked;
    std::vector<int> waits;
  };
  const row rows[] = {
      {"without a wait hook: until each key", false, {-1, -1}},
      {"with one: to each second", true, {1000, 1000, 1000, 500, 1000, 1000, 1000}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    termfixture f;
    win_open(f.t, 0, 0, 20, 8, 10, "LIST");
    scrollsel_reset(f.t);
    f.tm.keys.push_at(2500, k(key::down));
    f.tm.keys.push_at(5700, k(key::ret));
    std::vector<int> seen;  // the current item at each run of the hook after the move
    scrollwaitfn hook;
    if (r.hooked)
      hook = [&] {
        if (f.tm.clk.monotonic_ms() >= 2500) seen.push_back(f.t.scroll.current);
        return 0;
      };
    EXPECT_EQ(scrollsel(f.t, item_text, 9, 1, 50, hook), 10);
    if (r.hooked) {
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.front(), 10) << "the first run after the move sees the new item";
    }
    EXPECT_EQ(f.tm.keys.waits, r.waits);
  }
}

TEST(scrollsel, the_mouse_drags_the_list_and_a_release_on_the_middle_row_picks) {
  struct row {
    const char* name;
    int dy;          // device dots moved down while the left button is held
    int result;      // 0: the list went on and RETURN picked
    int picked;
  };
  // The item rows are 16 dots high; at the standard speed the pointer follows the device.
  const row rows[] = {
      {"two rows down, released off the middle", 32, 0, 12},
      {"one row up", -16, 0, 9},
      {"released on the middle row", 4, 10, 10},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    listfixture f;
    f.tm.mse.push({false, false, 100, 100});  // the start waits for a release
    f.tm.mse.push({true, false, 100, 100});
    f.tm.mse.push({true, false, 100, 100});
    f.tm.mse.push({true, false, 100, 100 + rw.dy});
    f.tm.mse.push({false, false, 100, 100 + rw.dy});
    f.tm.keys.on_empty = [&] {
      if (++f.empties > 200000) throw testing::keysranout();
      if (f.empties == 50) f.tm.keys.push(k(key::ret));
    };
    EXPECT_EQ(scrollsel(f.t, item_text, 10, 1, 50), rw.picked);
  }
}

TEST(scrollsel, the_right_button_picks_the_current_item) {
  listfixture f;
  f.tm.mse.push({false, false, 0, 0});
  f.tm.mse.push({false, true, 0, 0});
  f.tm.mse.push({false, false, 0, 0});
  EXPECT_EQ(scrollsel(f.t, item_text, 21, 1, 50), 21);
}

}  // namespace
}  // namespace kob
