#pragma once

// The inputs that a fuzzing run starts from, and the words that its mutations insert.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using input = std::string;

/// The string literals of a C++ source, each run of adjacent literals joined into one, escapes decoded.
std::vector<std::string> string_literals(std::string_view source);

/// The words of a text that a mutation may insert: runs of letters, digits, '-', '_' and '@' that begin with a
/// letter, '-' or '@', of two to 40 characters.
void collect_words(std::string_view text, std::vector<std::string>& words);

/// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

/// The files below `folder` whose extensions (lower case, with the dot) are among `extensions`, in name order.
std::vector<std::filesystem::path> files_with(const std::filesystem::path& folder,
                                              const std::vector<std::string_view>& extensions);

/// Sorts and removes duplicates and the empty entry.
void make_unique(std::vector<std::string>& items);

} // namespace fuzz
