// The terminal renderer: a full frame, a one-cell frame, an unchanged frame, a graphics change.
// The idle logger as it really runs (wakeups and CPU a minute) is measured by bench_net_bench idle.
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


}  // namespace
}  // namespace kob
