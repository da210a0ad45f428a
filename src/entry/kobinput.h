// The entry loop: one field edit per pass, the processing of the field left, commands and commit.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// Runs until the operator ends the program with STOP; choice 1 of the exit question sets
// k.frame.resume.
void kobinput(kobctx& k);

}  // namespace kob
