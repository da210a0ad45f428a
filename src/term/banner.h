// Banner text: characters enlarged from the font ROM to 16 rows of block symbols.
#pragma once
#include <cstdint>
#include <string_view>

namespace kob {

struct term;

// Draws text from (col, row): each dot of a character's pattern one cell, the block symbol
// 0xEC for a set dot and a blank for a clear one, all in attr; 8 cells per single-byte
// character, 16 per double-byte one, cut at the screen's edges.
void banner_text(term& t, int col, int row, std::string_view text, uint8_t attr);
// Scrolls text into columns col1..col2 of rows row..row + 15 from the right, one dot column per
// display frame.
void banner_scroll(term& t, int col1, int row, int col2, std::string_view text, uint8_t attr);

}  // namespace kob
