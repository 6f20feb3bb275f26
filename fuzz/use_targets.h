#pragma once

// Targets whose input is a series of choices: a user's and a host's at a window, and an author's in the rich-text
// editor. The seeds are series of random bytes.

#include "fuzz/corpus.h"

namespace fuzz {

void run_window_use(const input& choices);
void run_random_edits(const input& choices);
std::vector<input> made_choices();

} // namespace fuzz
