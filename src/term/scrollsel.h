// The scroll list: numbered items from a function, a fixed bar on the middle row, keys and mouse.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kob {

struct term;

inline constexpr uint8_t scroll_bar_attr = 0xE5;   // white, reverse
inline constexpr uint8_t scroll_item_attr = 0xE1;  // white
inline constexpr uint8_t scroll_end_attr = 0xC1;   // yellow: the item the list ended on

// A key ending the list comes back as a negative value: scroll_keyend + the key byte, or
// scroll_keyend + 0x1C00 + the letter of an FS key (read as a 16-bit number).
inline constexpr int scroll_keyend = 0x8000;
inline constexpr int scroll_fskey = 0x1C00;  // an FS key offered to the key function: 0x1C00 + letter

// The 16-bit ending value of a key, as a negative int.
constexpr int scroll_ending(int key) { return static_cast<int16_t>(scroll_keyend + key); }
// The key (byte, or 0x1C00 + letter) of a negative result of scrollsel.
constexpr int scroll_key(int result) { return result & 0x7FFF; }

using scrollitemfn = std::function<std::string(int item)>;
// Called while no key is waiting; non-zero is taken as a key (0x1C00 + letter for an FS key).
using scrollwaitfn = std::function<int()>;
// Classifies a key (a byte or 0x1C00 + letter): 0 goes on, a negative value ends the list with
// that value, any other value ends it with the current item. It may call scroll_setitem.
using scrollkeyfn = std::function<int(term& t, int key)>;

struct scrollstate {
  std::string seta, setb, setc, setd;  // see scrollsel_keys
  scrollkeyfn keyfn;                   // empty: the default classification by the four sets
  int current = 0;                     // the item on the middle row, kept between calls
  std::optional<int> newitem;          // set by a key function through scroll_setitem
};

// Clears the four key sets and installs the default key function.
void scrollsel_reset(term& t);
// Set A: bytes ending the list with the key; B: bytes ending it with the current item;
// C: FS letters ending it with the key; D: FS letters ending it with the current item.
void scrollsel_keys(term& t, std::string_view a, std::string_view b, std::string_view c,
                    std::string_view d);
void scrollsel_keyfn(term& t, scrollkeyfn fn);
// For a key function: the item the list shows when it goes on.
void scroll_setitem(term& t, int item);
// The default classification by the key sets.
int scroll_defaultkeys(term& t, int key);

// The list inside the topmost window with a bar on the middle row; start < 0 keeps the current
// item of the previous call. Returns the current item or the negative ending value of a key.
int scrollsel(term& t, const scrollitemfn& item, int start, int first, int last,
              const scrollwaitfn& wait = {});
// The same without a bar: the list only scrolls, its ends never leave the window's rows.
int scrollview(term& t, const scrollitemfn& item, int start, int first, int last,
               const scrollwaitfn& wait = {});

}  // namespace kob
