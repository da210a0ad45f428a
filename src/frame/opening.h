// The opening picture, the version banner and the opening screen of start-up.
#pragma once
#include <string>
#include <vector>

#include "frame/framectx.h"

namespace kob {

// Random circles or boxes (by the parity of the second), the stroke letters and the jingle.
void opening_picture(const framectx& k);
// The banner at the top while the version was asked for; it stays until a key.
void version_screen(const framectx& k);
// After loading lines that reported a failure: the prompt below them, and a wait for a key (keys
// typed during the loading do not count), so that a feature switched off is seen before the contest.
void loadfail_screen(const framectx& k);
// The header notes, the key prompt and the banner; waits up to 60 seconds for a key.
void opening_screen(const framectx& k, std::vector<std::string>& notes);

}  // namespace kob
