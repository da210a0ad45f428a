// The real terminal back end on a pseudo-terminal: modes set and put back on every way out,
// the ambiguous width measured, reads that wait in poll().
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <atomic>
#include <thread>

#include "platform/itimer.h"
#include "platform/keyline.h"
#include "platform/sigthread.h"
#include "platform/tty.h"
#include "platform/ttysignal.h"
#include "support/ptyterm.h"

namespace kob {
namespace {

using testing::ptyterm;

bool raw_mode(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_oflag & OPOST);
}

TEST(tty, start_sets_up_the_terminal_and_stop_puts_it_back) {
  ptyterm pt;
  termios before{};
  tcgetattr(pt.slave, &before);
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  pt.settle();
  EXPECT_TRUE(raw_mode(pt.slave));
  EXPECT_EQ(t.ambiguous(), 1) << "libvterm draws ambiguous characters narrow";
  EXPECT_TRUE(pt.with([](auto& vt) { return vt.altscreen; }));
  EXPECT_FALSE(pt.with([](auto& vt) { return vt.cursor_visible; }));
  std::string setup = pt.raw();
  EXPECT_NE(setup.find("\x1b[>31u"), std::string::npos)
      << "kitty keyboard flags pushed, the shifted key and the key's text among them";
  EXPECT_NE(setup.find("\x1b[>4;2m"), std::string::npos) << "modifyOtherKeys";

  t.write("hello");
  t.stop();
  pt.settle();
  termios after{};
  tcgetattr(pt.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_FALSE(pt.with([](auto& vt) { return vt.altscreen; }));
  EXPECT_TRUE(pt.with([](auto& vt) { return vt.cursor_visible; }));
  EXPECT_TRUE(pt.raw().ends_with(std::string(tty_restore)));
  t.stop();  // a second stop changes nothing
  pt.settle();
  EXPECT_TRUE(pt.raw().ends_with(std::string(tty_restore)));
  EXPECT_EQ(pt.raw().find(std::string(tty_restore)), pt.raw().rfind(std::string(tty_restore)));
}

TEST(tty, ambiguous_width_comes_from_the_cursor_report_and_typed_keys_survive) {
  const struct {
    const char* name;
    std::string answer;
    int width;
    std::string keys;  // what readbyte gives afterwards
  } cases[] = {
      {"narrow", "\x1b[1;2R", 1, ""},
      {"wide", "\x1b[1;3R", 2, ""},
      {"keys around the report", "ab\x1b[1;3Rc", 2, "abc"},
      {"an escape key before the report", "\x1b\x1b[12;3R", 2, "\x1b"},
      {"no answer", "", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ptyterm pt;
    pt.cursor_answer = [&] { return c.answer; };
    tty t(pt.slave, pt.slave);
    ASSERT_EQ(t.start(), 0);
    EXPECT_EQ(t.ambiguous(), c.width);
    EXPECT_EQ(t.answered(), !c.answer.empty());
    std::string got;
    for (int b; (b = t.readbyte(50)) >= 0;) got += static_cast<char>(b);
    EXPECT_EQ(got, c.keys);
    t.stop();
  }
}

TEST(tty, keys_that_keep_coming_do_not_hold_the_measurement_open) {
  ptyterm pt;
  pt.cursor_answer = [] { return std::string(); };  // a terminal that never reports
  std::atomic<bool> started{false}, typing_done{false};
  std::thread keys([&] {
    // A held key: one byte every 10 ms for up to 3 seconds, or until start() has returned.
    for (int i = 0; i < 300 && !started; ++i) {
      pt.type("k");
      usleep(10000);
    }
    typing_done = true;
  });
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  bool ended_while_typing = !typing_done;
  started = true;
  keys.join();
  EXPECT_TRUE(ended_while_typing) << "start() waited for the typing to stop";
  EXPECT_EQ(t.ambiguous(), 1);
  EXPECT_FALSE(t.answered());
  int first = t.readbyte(50);
  EXPECT_EQ(first, 'k') << "the keys typed meanwhile stay for the decoder";
  t.stop();
}

TEST(tty, cursor_report_parse) {
  const struct {
    const char* text;
    int col;
    size_t len;
  } cases[] = {
      {"\x1b[1;2R", 2, 6}, {"\x1b[25;80Rxyz", 80, 8}, {"\x1b[1;", 0, 0}, {"\x1b", 0, 0},
      {"\x1b[A", -1, 0},   {"a\x1b[1;2R", -1, 0},    {"\x1b[1;0R", -1, 0}, {"\x1b[;5R", 5, 5},
      {"\x1b[1;9999R", 9999, 9},
      {"\x1b[1;99999R", -1, 0},                       // past any screen
      {"\x1b[1;999999999999999R", -1, 0},             // fifteen digits: no overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + 1);
    size_t len = 0;
    EXPECT_EQ(cursor_report_col(c.text, len), c.col);
    if (c.col > 0) {
      EXPECT_EQ(len, c.len);
    }
  }
}

TEST(tty, reads_wait_for_input_and_end_when_the_terminal_goes) {
  ptyterm pt;
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  EXPECT_EQ(t.readbyte(0), -1);
  EXPECT_EQ(t.readbyte(30), -1);
  pt.type("\x1b[A");
  EXPECT_EQ(t.readbyte(500), 0x1b);
  EXPECT_EQ(t.readbyte(0), '[');
  EXPECT_EQ(t.readbyte(0), 'A');
  EXPECT_FALSE(t.gone());
  t.stop();
}

// A look without waiting right after the terminal was found empty answers from that finding,
// but only for a moment: a key that comes later is seen by the next look, so a loop that looks
// and sleeps (a held mouse button's wait) sees it.
TEST(tty, a_look_after_a_sleep_sees_what_came) {
  ptyterm pt;
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  for (const char* drained_by : {"a timeout", "a short read"}) {
    SCOPED_TRACE(drained_by);
    if (drained_by[2] == 't') {
      EXPECT_EQ(t.readbyte(20), -1);
    } else {
      pt.type("a");
      EXPECT_EQ(t.readbyte(500), 'a');
    }
    pt.type("k");
    usleep(30000);
    EXPECT_EQ(t.readbyte(0), 'k');
  }
  t.stop();
}

// A descriptor of the program's wakeups (a serial line, a thread's event) ends a key wait.
TEST(tty, a_watched_descriptor_ends_the_wait) {
  ptyterm pt;
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  wakeups w;
  wakeup_source src(w, w.add_fd(p[0]));
  t.watch(&w);
  wakeups::serving serve(w, true);
  std::thread later([&] {
    usleep(50000);
    (void)!write(p[1], "x", 1);
  });
  int64_t begin = monotonic_ns();
  EXPECT_EQ(t.readbyte(20000), -1);
  EXPECT_LT(monotonic_ns() - begin, int64_t{10'000'000'000})
      << "woken by the descriptor, not by the end of the wait";
  later.join();
  pt.type("k");
  EXPECT_EQ(t.readbyte(500), 'k') << "terminal input still comes while the descriptor stays readable";
  t.watch(nullptr);
  t.stop();
  close(p[0]);
  close(p[1]);
}

// Which descriptors end a wait: a readable one only in a wait that serves them, a writable one
// only while its part waits to write.
TEST(tty, a_watched_descriptor_ends_only_the_waits_that_serve_it) {
  struct row {
    const char* name;
    bool serving;
    bool readable;  // a byte waits on the socket
    bool writing;   // the part waits to write (the socket can take it)
    bool ends;
  };
  const row rows[] = {
      {"readable, in a serving wait", true, true, false, true},
      {"readable, in a wait that does not serve it", false, true, false, false},
      {"writable while the part waits to write", true, false, true, true},
      {"writable but nothing waits to be written", true, false, false, false},
      {"writable and waiting, in a wait that does not serve it", false, false, true, false},
  };
  ptyterm pt;
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    if (r.readable) { ASSERT_EQ(write(sv[1], "x", 1), 1); }
    wakeups w;
    wakeup_source src(w, w.add_fd(sv[0], [&r] { return r.writing; }));
    t.watch(&w);
    wakeups::serving serve(w, r.serving);
    int64_t begin = monotonic_ns();
    EXPECT_EQ(t.readbyte(1000), -1);
    int64_t took = monotonic_ns() - begin;
    if (r.ends)
      EXPECT_LT(took, int64_t{800'000'000}) << "the descriptor did not end the wait";
    else
      EXPECT_GE(took, int64_t{990'000'000}) << "the wait ended early: a loop on it would spin";
    t.watch(nullptr);
    close(sv[0]);
    close(sv[1]);
  }
  t.stop();
}

TEST(tty, refuses_what_is_no_terminal_and_a_second_start) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  tty notty(p[0], p[1]);
  EXPECT_EQ(notty.start(), -1);
  EXPECT_FALSE(notty.started());
  close(p[0]);
  close(p[1]);

  ptyterm a, b;
  tty first(a.slave, a.slave), second(b.slave, b.slave);
  ASSERT_EQ(first.start(), 0);
  EXPECT_EQ(second.start(), -2);
  first.stop();
  EXPECT_EQ(second.start(), 0);
  second.stop();
}

TEST(tty, suspend_and_resume_around_a_shell) {
  ptyterm pt;
  tty t(pt.slave, pt.slave);
  ASSERT_EQ(t.start(), 0);
  t.mouse_report(true);
  EXPECT_FALSE(t.take_redraw());
  t.suspend();
  pt.settle();
  EXPECT_FALSE(raw_mode(pt.slave));
  EXPECT_FALSE(pt.with([](auto& vt) { return vt.altscreen; }));
  EXPECT_EQ(pt.with([](auto& vt) { return vt.mouse; }), 0);
  t.resume();
  pt.settle();
  EXPECT_TRUE(raw_mode(pt.slave));
  EXPECT_TRUE(pt.with([](auto& vt) { return vt.altscreen; }));
  EXPECT_EQ(pt.with([](auto& vt) { return vt.mouse; }), VTERM_PROP_MOUSE_DRAG) << "mouse again";
  EXPECT_TRUE(t.take_redraw());
  EXPECT_FALSE(t.take_redraw());
  t.mouse_report(false);
  pt.settle();
  EXPECT_EQ(pt.with([](auto& vt) { return vt.mouse; }), 0);
  t.stop();
}

// A child process starts the terminal on the pty and is then ended or stopped; the parent
// plays the terminal (answering the width question) and reads what reached it.
struct child {
  int master = -1, slave = -1;
  pid_t pid = -1;
  std::string seen;

  explicit child(void (*body)(int slave)) {
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      body(slave);
      _exit(0);
    }
  }
  ~child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(master);
    close(slave);
  }
  // Reads the terminal's side until `what` has come (answering cursor reports), or 3 s pass.
  bool wait_for(std::string_view what) {
    for (int tries = 0; tries < 150; ++tries) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[65536];
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) {
          size_t from = seen.size() >= 3 ? seen.size() - 3 : 0;
          seen.append(buf, static_cast<size_t>(n));
          if (seen.find("\x1b[6n", from) != std::string::npos) (void)!write(master, "\x1b[1;2R", 6);
        }
      }
      if (seen.find(what) != std::string::npos) return true;
    }
    return false;
  }
  int wait_status(int options = 0) {
    int st = 0;
    waitpid(pid, &st, options);
    return st;
  }
};

void start_and_idle(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  (void)!write(slave, "READY", 5);
  for (;;) {
    t.readbyte(1000);
    if (t.take_redraw()) (void)!write(slave, "REDRAW", 6);
  }
}

TEST(tty, fatal_signals_restore_the_terminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    child c(start_and_idle);
    ASSERT_TRUE(c.wait_for("READY"));
    EXPECT_TRUE(raw_mode(c.slave));
    kill(c.pid, sig);
    ASSERT_TRUE(c.wait_for(tty_restore));
    int st = c.wait_status();
    EXPECT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), sig) << "the signal still ends the program";
    c.pid = -1;
    EXPECT_FALSE(raw_mode(c.slave));
  }
}

// The program's last action runs on a fatal signal before the terminal is put back.
int end_out = -1;
void start_with_end(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  end_out = slave;
  ttysig::at_end([](bool) { (void)!write(end_out, "KEYUP", 5); });
  (void)!write(slave, "READY", 5);
  for (;;) t.readbyte(1000);
}

TEST(tty, fatal_signals_run_the_last_action_first) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    child c(start_with_end);
    ASSERT_TRUE(c.wait_for("READY"));
    kill(c.pid, sig);
    ASSERT_TRUE(c.wait_for("KEYUP"));
    ASSERT_TRUE(c.wait_for(tty_restore));
    EXPECT_LT(c.seen.find("KEYUP"), c.seen.rfind(tty_restore));
    int st = c.wait_status();
    EXPECT_TRUE(WIFSIGNALED(st));
    c.pid = -1;
  }
}

// Every line registered to be let go (the keying line and the PTT together) is let go.
int lines_out[2] = {-1, -1};
void start_with_two_lines(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  for (int fd : lines_out)
    if (keyline_release_by_writing(fd, "T 0\n", 4) < 0) _exit(4);
  (void)!write(slave, "READY", 5);
  for (;;) t.readbyte(1000);
}

TEST(tty, fatal_signals_let_every_registered_line_go) {
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  lines_out[0] = a[1];
  lines_out[1] = b[1];
  child c(start_with_two_lines);
  ASSERT_TRUE(c.wait_for("READY"));
  kill(c.pid, SIGTERM);
  c.wait_status();
  c.pid = -1;
  close(a[1]);
  close(b[1]);
  for (int fd : {a[0], b[0]}) {
    char buf[16] = {};
    EXPECT_EQ(read(fd, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "T 0\n") << "rigctld's PTT off";
    close(fd);
  }
}

// A line only a thread of the program's own can let go (the rig library's PTT): the handler asks
// the thread, waits for its answer, and only then restores the terminal and ends; a thread that
// never answers holds the end back no longer than the handler's bound.
bool releaser_answers = true;
void start_with_a_releasing_thread(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  rlimit nocore{0, 0};
  setrlimit(RLIMIT_CORE, &nocore);
  static int ask[2], answer[2];
  if (pipe(ask) != 0 || pipe2(answer, O_NONBLOCK) != 0 || fcntl(ask[1], F_SETFL, O_NONBLOCK) != 0) _exit(4);
  deaf_thread([slave] {
    for (char why; read(ask[0], &why, 1) == 1;) {
      const char* note = why == release_crash ? "LETGO-CRASH" : "LETGO-END";
      (void)!write(slave, note, strlen(note));
      if (releaser_answers) (void)!write(answer[1], "1", 1);
    }
  }).detach();
  if (keyline_release_by_thread(ask[1], answer[0]) < 0) _exit(5);
  (void)!write(slave, "READY", 5);
  char go = 0;
  (void)!read(slave, &go, 1);
  if (go == 's') raise(SIGSEGV);
  for (;;) t.readbyte(1000);
}

TEST(tty, fatal_signals_wait_for_the_thread_that_lets_a_line_go) {
  const struct {
    const char* name;
    bool answers;
    char go;  // 's' crashes in the child, anything else waits for the end
    int sig;
    const char* note;
  } rows[] = {
      {"an end, answered", true, 't', SIGTERM, "LETGO-END"},
      {"a hangup, answered", true, 't', SIGHUP, "LETGO-END"},
      {"a crash, answered", true, 's', SIGSEGV, "LETGO-CRASH"},
      {"an end, never answered", false, 't', SIGTERM, "LETGO-END"},
      {"a crash, never answered", false, 's', SIGSEGV, "LETGO-CRASH"},
  };
  for (const auto& rw : rows) {
    SCOPED_TRACE(rw.name);
    releaser_answers = rw.answers;
    child c(start_with_a_releasing_thread);
    ASSERT_TRUE(c.wait_for("READY"));
    (void)!write(c.master, &rw.go, 1);
    if (rw.go != 's') kill(c.pid, rw.sig);
    ASSERT_TRUE(c.wait_for(tty_restore));
    size_t note = c.seen.find(rw.note);
    ASSERT_NE(note, std::string::npos) << c.seen;
    EXPECT_LT(note, c.seen.rfind(tty_restore)) << "the line is let go before the terminal is put back";
    int st = -1;
    for (int i = 0; i < 500 && waitpid(c.pid, &st, WNOHANG) == 0; ++i) usleep(10000);
    ASSERT_TRUE(WIFSIGNALED(st)) << "the end is held back for a bounded time only";
    EXPECT_EQ(WTERMSIG(st), rw.sig);
    c.pid = -1;
  }
}

void start_and_crash(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  rlimit nocore{0, 0};
  setrlimit(RLIMIT_CORE, &nocore);  // the test leaves no core file behind
  char go = 0;
  (void)!write(slave, "READY", 5);
  (void)!read(slave, &go, 1);
  switch (go) {
    case 'a': std::abort();
    case 'f': {
      volatile int zero = 0;
      (void)!(1 / zero);  // a real SIGFPE, from the division
      raise(SIGFPE);
      break;
    }
    default: raise(go == 's' ? SIGSEGV : go == 'b' ? SIGBUS : SIGILL);
  }
  _exit(4);
}

TEST(tty, a_crash_restores_the_terminal_and_keeps_its_signal) {
  const struct {
    char how;
    int sig;
  } rows[] = {{'s', SIGSEGV}, {'a', SIGABRT}, {'b', SIGBUS}, {'f', SIGFPE}, {'i', SIGILL}};
  for (const auto& rw : rows) {
    SCOPED_TRACE(strsignal(rw.sig));
    child c(start_and_crash);
    ASSERT_TRUE(c.wait_for("READY"));
    EXPECT_TRUE(raw_mode(c.slave));
    (void)!write(c.master, &rw.how, 1);
    ASSERT_TRUE(c.wait_for(tty_restore));
    int st = c.wait_status();
    c.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), rw.sig) << "the crash still ends the program with its own signal";
    EXPECT_FALSE(raw_mode(c.slave));
  }
}

void start_and_stop_twice(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  (void)!write(slave, "READY", 5);
  for (;;) {
    t.readbyte(1000);
    struct sigaction now {};
    sigaction(SIGTSTP, nullptr, &now);
    if (sigismember(&now.sa_mask, SIGTERM) == 1 && sigismember(&now.sa_mask, SIGCONT) == 1)
      (void)!write(slave, "MASKED", 6);
    else
      (void)!write(slave, "UNMASKED", 8);
  }
}

TEST(tty, after_a_stop_the_stop_handler_keeps_its_mask) {
  child c(start_and_stop_twice);
  ASSERT_TRUE(c.wait_for("READY"));
  kill(c.pid, SIGTSTP);
  ASSERT_TRUE(WIFSTOPPED(c.wait_status(WUNTRACED)));
  c.seen.clear();
  kill(c.pid, SIGCONT);
  ASSERT_TRUE(c.wait_for(tty_setup));
  ASSERT_TRUE(c.wait_for("MASKED"));
  EXPECT_EQ(c.seen.find("UNMASKED"), std::string::npos);
}

TEST(tty, a_stop_restores_and_a_continue_sets_up_again) {
  child c(start_and_idle);
  ASSERT_TRUE(c.wait_for("READY"));
  c.seen.clear();
  kill(c.pid, SIGTSTP);
  int st = c.wait_status(WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(st));
  ASSERT_TRUE(c.wait_for(tty_restore));
  EXPECT_FALSE(raw_mode(c.slave)) << "the shell gets its terminal back";
  c.seen.clear();
  kill(c.pid, SIGCONT);
  ASSERT_TRUE(c.wait_for(tty_setup));
  ASSERT_TRUE(c.wait_for("REDRAW"));
  EXPECT_TRUE(raw_mode(c.slave));
}

TEST(tty, a_window_size_change_asks_for_a_redraw) {
  child c(start_and_idle);
  ASSERT_TRUE(c.wait_for("READY"));
  kill(c.pid, SIGWINCH);
  EXPECT_TRUE(c.wait_for("REDRAW")) << "the wait in poll() ends at the signal";
}

// A signal that comes while a frame is written waits for the frame's end: the restore string
// never lands inside a sequence. The frame is larger than the terminal's buffer, so the write
// is still under way when the signal comes.
constexpr size_t big_frame = 200000;
void start_and_write_a_big_frame(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  (void)!write(slave, "READY", 5);
  usleep(100000);
  t.write("<" + std::string(big_frame, 'x') + ">");
  for (;;) t.readbyte(1000);
}

TEST(tty, a_signal_during_a_frame_restores_after_it) {
  for (int sig : {SIGTERM, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    child c(start_and_write_a_big_frame);
    ASSERT_TRUE(c.wait_for("READY"));
    usleep(300000);  // the frame fills the terminal's buffer and its write waits
    kill(c.pid, sig);
    ASSERT_TRUE(c.wait_for(tty_restore));
    size_t frame = c.seen.find('<'), restore = c.seen.find(tty_restore);
    ASSERT_NE(frame, std::string::npos);
    EXPECT_EQ(restore, frame + big_frame + 2) << "the whole frame, then the restore string";
    if (sig == SIGTSTP) {
      EXPECT_TRUE(WIFSTOPPED(c.wait_status(WUNTRACED)));
    } else {
      EXPECT_TRUE(WIFSIGNALED(c.wait_status()));
      c.pid = -1;
    }
  }
}

void start_and_exit(int slave) {
  static tty t(slave, slave);
  if (t.start() != 0) _exit(3);
  std::exit(0);  // no stop(): the exit handler puts the terminal back
}

TEST(tty, a_plain_exit_restores_the_terminal) {
  child c(start_and_exit);
  ASSERT_TRUE(c.wait_for(tty_restore));
  int st = c.wait_status();
  c.pid = -1;
  EXPECT_TRUE(WIFEXITED(st));
  EXPECT_FALSE(raw_mode(c.slave));
}

}  // namespace
}  // namespace kob
