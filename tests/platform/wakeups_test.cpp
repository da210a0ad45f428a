// The due times and descriptors the key waits sleep on.
#include "platform/wakeups.h"

#include <gtest/gtest.h>

#include <climits>

namespace kob {
namespace {

TEST(wakeups, the_wait_runs_to_the_earliest_due_time) {
  struct row {
    const char* name;
    std::vector<uint64_t> dues;
    uint64_t also;
    int want;  // from now = 1000
  };
  const row rows[] = {
      {"nothing due: no limit", {}, no_due, -1},
      {"parts that have nothing due", {no_due, no_due}, no_due, -1},
      {"the earliest of the parts", {1500, 1200, no_due}, no_due, 200},
      {"the caller's own time first", {1500}, 1040, 40},
      {"a time already passed: no sleep", {900}, no_due, 0},
      {"now: no sleep", {1000}, no_due, 0},
      {"far off: the longest poll", {uint64_t{1} << 40}, no_due, INT_MAX},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    wakeups w;
    for (uint64_t d : r.dues) w.add_due([d] { return d; });
    wakeups::serving serve(w, true);
    EXPECT_EQ(w.wait_ms(1000, r.also), r.want);
  }
}

// Only the idle service serves the sources: a wait that does not run it must not wake for them,
// or a due time passed (a keep-alive, a connect's deadline) or a socket with unread data would
// end its every poll at once.
TEST(wakeups, a_wait_that_does_not_serve_the_sources_sleeps_on_its_own_time) {
  wakeups w;
  w.add_due([] { return uint64_t{900}; });  // already passed
  w.add_fd(7);
  EXPECT_EQ(w.wait_ms(1000, 1400), 400);
  EXPECT_EQ(w.wait_ms(1000), -1);
  EXPECT_TRUE(w.polls().empty());
  {
    wakeups::serving serve(w, true);
    EXPECT_EQ(w.wait_ms(1000, 1400), 0);
    ASSERT_EQ(w.polls().size(), 1u);
    {
      wakeups::serving inner(w, false);  // a nested wait of its own
      EXPECT_EQ(w.wait_ms(1000, 1400), 400);
    }
    EXPECT_EQ(w.wait_ms(1000, 1400), 0) << "the outer scope is back";
  }
  EXPECT_EQ(w.wait_ms(1000, 1400), 400);
}

TEST(wakeups, a_descriptor_is_polled_for_writing_only_while_its_part_waits_to_write) {
  wakeups w;
  bool writing = false;
  w.add_fd(7, [&writing] { return writing; });
  w.add_fd(9);
  wakeups::serving serve(w, true);
  auto events = [&w] {
    std::vector<std::pair<int, short>> out;
    for (const pollfd& p : w.polls()) out.emplace_back(p.fd, p.events);
    return out;
  };
  using ev = std::vector<std::pair<int, short>>;
  EXPECT_EQ(events(), (ev{{7, POLLIN}, {9, POLLIN}}));
  writing = true;
  EXPECT_EQ(events(), (ev{{7, POLLIN | POLLOUT}, {9, POLLIN}})) << "asked again before every sleep";
}

TEST(wakeups, a_source_stays_until_it_is_removed_or_its_holder_goes) {
  wakeups w;
  uint64_t due = 50;
  wakeups::handle h = w.add_due([&due] { return due; });
  EXPECT_EQ(w.next_due(), 50u);
  due = 70;
  EXPECT_EQ(w.next_due(), 70u) << "asked again before every sleep";
  {
    wakeup_source a(w, w.add_fd(7));
    wakeup_source b(w, w.add_fd(9));
    EXPECT_EQ(w.fds(), (std::vector<int>{7, 9}));
    wakeup_source moved = std::move(a);
    a.reset();  // a moved-from holder owns nothing
    EXPECT_EQ(w.fds(), (std::vector<int>{7, 9}));
    b = std::move(moved);  // b lets its own go and takes 7
    EXPECT_EQ(w.fds(), (std::vector<int>{7}));
  }
  EXPECT_TRUE(w.fds().empty());
  w.remove(h);
  EXPECT_EQ(w.next_due(), no_due);
  w.remove(h);  // twice is harmless
}

}  // namespace
}  // namespace kob
