// The terminal renderer and display: a full frame, a one-cell frame, an unchanged frame, a
// graphics change, and an idle second of the logger (clock line only) on a pseudo-terminal.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/termdisplay.h"
#include "platform/termrender.h"
#include "platform/testing/fakes.h"

namespace kob {
namespace {

// Something like the entry screen: a frame and bands on the graphics layer, text with kanji.
void entry_like(textscreen& scr, graphics& gr) {
  gr.clear_all();
  gr.fillbox(0, 0, 639, 399, 3);
  gr.fillbox(3, 16, 636, 383, 8);
  gr.fillbox(3, 48, 636, 111, 9);
  gr.circle(320, 200, 90, 14);
  const char* line = "Call       Date     Time  His RST & No   漢字テスト ｶﾀｶﾅ 1234567890";
  for (int row = 0; row < screen_rows; row += 2) {
    int col = 0;
    for (const char* p = line; *p && col < 79;) {
      uint8_t b = static_cast<uint8_t>(*p);
      if (b >= 0x81 && b <= 0x9F) {
        scr.put_double(col, row, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(p[1])), attr_cyan);
        col += 2;
        p += 2;
      } else {
        scr.put_single(col++, row, b, attr_white);
        ++p;
      }
    }
  }
}

void full_frame(benchmark::State& st) {
  textscreen scr;
  graphics gr;
  entry_like(scr, gr);
  termrender r;
  r.opts.truecolor = st.range(0) != 0;
  std::string out;
  for (auto _ : st) {
    r.invalidate();
    out.clear();
    r.frame(scr, gr, out);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(full_frame)->Arg(1)->Arg(0)->ArgName("truecolor");

void one_cell_frame(benchmark::State& st) {
  textscreen scr;
  graphics gr;
  entry_like(scr, gr);
  termrender r;
  std::string out;
  r.frame(scr, gr, out);
  int n = 0;
  for (auto _ : st) {
    scr.put_single(22, 0, static_cast<uint8_t>('0' + n++ % 10), attr_white);
    out.clear();
    r.frame(scr, gr, out);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(out.size());
  st.counters["bg_scans"] = static_cast<double>(r.bg_scans());
}
BENCHMARK(one_cell_frame);

void unchanged_frame(benchmark::State& st) {
  textscreen scr;
  graphics gr;
  entry_like(scr, gr);
  termrender r;
  std::string out;
  r.frame(scr, gr, out);
  for (auto _ : st) {
    out.clear();
    r.frame(scr, gr, out);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(out.size());
  st.counters["visited"] = r.visited();
}
BENCHMARK(unchanged_frame);

void graphics_change_frame(benchmark::State& st) {
  textscreen scr;
  graphics gr;
  entry_like(scr, gr);
  termrender r;
  std::string out;
  r.frame(scr, gr, out);
  int n = 0;
  size_t most = 0;
  for (auto _ : st) {
    gr.fillbox(96, 208, 103, 215, n++ & 1 ? 5 : 8);  // the top half of a blank cell
    out.clear();
    r.frame(scr, gr, out);
    most = std::max(most, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(most);
}
BENCHMARK(graphics_change_frame);

double cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_THREAD, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// One second of the key wait loop as the logger runs it (refresh, then a 5 ms key poll), with
// the clock's seconds digit changing once, on a pseudo-terminal that a thread drains.
void idle_second(benchmark::State& st) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  openpty(&master, &slave, nullptr, nullptr, &ws);
  bool stop = false;
  std::thread drain([&] {
    char buf[8192];
    while (!__atomic_load_n(&stop, __ATOMIC_RELAXED)) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && read(master, buf, sizeof buf) > 0) {
        if (std::string_view(buf, 4).find("\x1b[6n") != std::string_view::npos)
          (void)!write(master, "\x1b[1;2R", 6);
      }
    }
  });
  tty t(slave, slave);
  t.start();
  testing::virtualclock vclk;
  termdisplay disp(t, vclk, renderopts{});
  textscreen scr;
  graphics gr;
  entry_like(scr, gr);
  disp.attach(scr, gr);
  disp.flush();
  double cpu = 0, bytes = 0, polls = 0;
  int digit = 0;
  for (auto _ : st) {
    uint64_t b0 = disp.bytes();
    double c0 = cpu_seconds();
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool ticked = false;
    for (;;) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      double el = static_cast<double>(now.tv_sec - start.tv_sec) +
                  static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
      if (el >= 1.0) break;
      if (!ticked && el >= 0.5) {
        scr.put_single(22, 0, static_cast<uint8_t>('0' + ++digit % 10), attr_white);
        ticked = true;
      }
      vclk.advance_ms(5);
      disp.refresh();
      t.readbyte(5);
      ++polls;
    }
    cpu += cpu_seconds() - c0;
    bytes += static_cast<double>(disp.bytes() - b0);
  }
  st.counters["cpu_ms_per_s"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  st.counters["bytes_per_s"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  st.counters["polls_per_s"] = benchmark::Counter(polls, benchmark::Counter::kAvgIterations);
  t.stop();
  __atomic_store_n(&stop, true, __ATOMIC_RELAXED);
  drain.join();
  close(slave);
  close(master);
}
BENCHMARK(idle_second)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kob
