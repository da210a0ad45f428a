// The text screen model: the half-cell rule of single and double writes.
#include "platform/textscreen.h"

#include <gtest/gtest.h>

#include <string>

namespace kob {
namespace {

constexpr uint16_t kan = 0x8ABF;  // 漢
constexpr uint16_t ji = 0x8E9A;   // 字

// Each cell's part as a letter (s, L, R) and its code's low byte for singles.
std::string parts(const textscreen& s, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) {
    const cell& x = s.at(c, 0);
    out += x.part == half::single ? static_cast<char>(x.code) : x.part == half::left ? 'L' : 'R';
  }
  return out;
}

TEST(textscreen, writes_blank_the_orphaned_half_and_nothing_else) {
  struct row {
    const char* name;
    void (*run)(textscreen&);
    const char* want;  // columns 0..5
  };
  // Before each row: "A漢字" in columns 0..4, "Z" in column 5.
  const row rows[] = {
      {"single on a left half", [](textscreen& s) { s.put_single(1, 0, '*', attr_white); }, "A* LRZ"},
      {"single on a right half", [](textscreen& s) { s.put_single(2, 0, '*', attr_white); }, "A *LRZ"},
      {"double across two pairs", [](textscreen& s) { s.put_double(2, 0, kan, attr_white); },
       "A LR Z"},
      {"double on the last column is refused",
       [](textscreen& s) { EXPECT_FALSE(s.put_double(79, 0, kan, attr_white)); }, "ALRLRZ"},
      // A raw copy can put a lone half beside a cell that is not its partner (a restored save
      // area): writing over the lone half must not blank that neighbour.
      {"lone right half beside a single",
       [](textscreen& s) {
         s.set_raw(0, 0, cell{'A', attr_white, half::single});
         s.set_raw(1, 0, cell{ji, attr_white, half::right});
         s.put_single(1, 0, '*', attr_white);
       },
       "A*RLRZ"},
      {"lone left half beside the next pair's left half",
       [](textscreen& s) {
         s.set_raw(2, 0, cell{kan, attr_white, half::left});  // 字's left half replaced
         s.put_single(2, 0, '*', attr_white);
       },
       "AL*LRZ"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    textscreen s;
    s.put_single(0, 0, 'A', attr_white);
    s.put_double(1, 0, kan, attr_white);
    s.put_double(3, 0, ji, attr_white);
    s.put_single(5, 0, 'Z', attr_white);
    r.run(s);
    EXPECT_EQ(parts(s, 0, 5), r.want);
  }
}

}  // namespace
}  // namespace kob
