// CPU time of the field editor for one typed character, and of the key decoder for one key.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/keydecoder.h"
#include "platform/testing/fakes.h"
#include "term/conout.h"
#include "term/lineedit.h"
#include "term/term.h"

namespace {

// One edit of a 30-byte call-sign field: the given keys, then RETURN.
void edit(benchmark::State& st, const char* keys) {
  kob::testing::testmachine tm;
  kob::term t{tm.m};
  t.editor.line.exitkeys = kob::exitkey::ret;
  std::string text = "JA1ABC";
  for (auto _ : st) {
    tm.keys.push(keys);
    tm.keys.push("\r");
    kob::cursor_set(tm.m, 10, 5);
    benchmark::DoNotOptimize(kob::lineedit(t, -1, 30, 30, 4, kob::attr_cyan, text));
  }
}

void BM_lineedit_return_only(benchmark::State& st) { edit(st, ""); }
void BM_lineedit_one_character(benchmark::State& st) { edit(st, "X"); }
void BM_lineedit_ten_characters(benchmark::State& st) { edit(st, "XXXXXXXXXX"); }

class looptty : public kob::ttyio {
 public:
  explicit looptty(std::string s) : bytes_(std::move(s)) {}
  int readbyte(int) override { return static_cast<unsigned char>(bytes_[i_++ % bytes_.size()]); }
  void write(std::string_view) override {}

 private:
  std::string bytes_;
  size_t i_ = 0;
};

void decode(benchmark::State& st, std::string seq) {
  kob::testing::virtualclock clk;
  kob::testing::recordbuzzer bz{clk};
  looptty tty(seq);
  kob::keydecoder dec{tty, bz};
  dec.keytable(true);
  for (auto _ : st) benchmark::DoNotOptimize(dec.poll(0));
}

void BM_decode_letter(benchmark::State& st) { decode(st, "a"); }
void BM_decode_shift_f1(benchmark::State& st) { decode(st, "\x1b[1;2P"); }
void BM_decode_kitty_key(benchmark::State& st) { decode(st, "\x1b[97;1:1u"); }

}  // namespace

BENCHMARK(BM_lineedit_return_only);
BENCHMARK(BM_lineedit_one_character);
BENCHMARK(BM_lineedit_ten_characters);
BENCHMARK(BM_decode_letter);
BENCHMARK(BM_decode_shift_f1);
BENCHMARK(BM_decode_kitty_key);
BENCHMARK_MAIN();
