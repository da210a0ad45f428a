// The entry form's field table.
#include "frame/entryform.h"

#include "cfg/logrec.h"

namespace kob {

constexpr int plain = mouse_code_field;

const entryfield entry_form[entry_fields] = {
    // col row shown stored  class      ↓   RET  ↑   auto   click
    {2, 2, 6, 6, -2, 2, 1, 19, true, plain},                              // call sign
    {9, 2, 3, 3, -2, 2, 10, 0, false, plain},                             // portable suffix
    {13, 2, 2, 2, 3, 5, 10, 0, true, plain},                              // year
    {16, 2, 2, 2, 3, 5, 10, 0, true, plain},                              // month
    {19, 2, 2, 2, 3, 5, 10, 0, false, plain},                             // day
    {22, 2, 2, 2, 3, 7, 10, 2, true, plain},                              // hour
    {25, 2, 2, 2, 3, 7, 10, 2, false, plain},                             // minute
    {28, 2, 3, 3, 3, 8, 10, 5, true, mouse_code_hisrst},                  // RST sent
    {31, 2, 11, field_mln, field_cno, 9, 10, 7, false, plain},            // contest number sent
    {43, 2, 3, 3, 3, 10, 10, 8, true, mouse_code_myrst},                  // RST received
    {46, 2, 11, field_mln, field_cno, 11, 19, 9, false, plain},           // contest number received
    {58, 2, 4, 4, 3, 12, 12, 10, false, mouse_code_freq},                 // frequency
    {63, 2, 3, 3, -2, 13, 19, 11, false, mouse_code_mode},                // mode
    {67, 2, 6, 6, -2, 14, 19, 12, false, mouse_code_code},                // code
    {74, 2, 6, 6, -2, 15, 19, 13, false, mouse_code_grid},                // grid locator
    {2, 4, 12, 12, 0, 16, 19, 14, false, plain},                          // name
    {15, 4, 28, 28, 0, 17, 19, 15, false, plain},                         // QTH
    {44, 4, 1, 1, -2, 18, 19, 16, false, mouse_code_qsl},                 // QSL
    {46, 4, 32, 54, 0, 19, 19, 17, false, plain},                         // remarks 1
    {79, 4, 1, 1, -2, 0, field_commit, 18, false, plain},                 // CSD
};

static_assert(f_csd + 1 == entry_fields, "one row per field of a contact up to the CSD field");

}  // namespace kob
