#pragma once

// What the fuzzer feeds: each target hands one input to a reader of outside input and uses what comes out.

#include "fuzz/corpus.h"

#include <span>

namespace fuzz {

/// Where a target's seeds come from, relative to the root of the checkout.
struct seed_sources {
    /// Files of these extensions below the folders.
    std::vector<std::string_view> folders;
    std::vector<std::string_view> extensions;
    /// The string literals of the C++ files below these folders that hold `marker`; all of them for an empty one.
    std::vector<std::string_view> test_folders;
    std::string_view marker;
    /// Sources of the engine's tables whose string literals give dictionary words.
    std::vector<std::string_view> word_tables;
};

struct target {
    std::string_view name;
    void (*run)(const input& bytes);
    seed_sources sources;
    /// Inputs made up here, for formats of which the checkout holds no files.
    std::vector<input> (*made_seeds)() = nullptr;
};

std::span<const target> all_targets();
const target* find_target(std::string_view name);

} // namespace fuzz
