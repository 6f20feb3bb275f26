#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tool/string.h"

namespace css {

/// The sheets that a document has imported while it loads. Each URL is fetched once, and its text then serves every
/// @import of it; a sheet that is still on its way keeps the places of the imports that wait for it. However much they
/// fan out, a document takes no more than `max_imports` imported sheets, and reads no more than `max_text` characters
/// of style sheets in all, each parse of an imported sheet counting again, except that of a text that the document
/// read whole before at the same place, whose rules replace those of that reading.
class sheet_imports {
public:
    static constexpr int max_imports = 256;
    static constexpr std::size_t max_text = 4 * 1024 * 1024;

    struct entry {
        bool arrived = false;
        tool::string text; ///< UTF-8, once it has arrived; empty for a sheet that could not be had.
        std::vector<tool::string>
            waiting; ///< The places of the imports that wait for it, as their requests carry them.
    };

    /// Counts one more import. False once the document has taken all that it may: that one is skipped.
    bool take();

    /// Counts the characters of a sheet about to be parsed, and answers how many of them may be.
    std::size_t take_text(std::size_t length);

    entry* find(std::string_view url);
    entry& add(std::string_view url);

private:
    int taken_ = 0;
    std::size_t text_left_ = max_text;
    std::unordered_map<std::string, entry> entries_;
};

} // namespace css
