/*
 * Keeps one document's import budgets and its entries by URL; neither budget is ever given back.
 */
#include "css/parse/sheet_imports.h"

#include <algorithm>

namespace css {

bool sheet_imports::take() {
    if (taken_ >= max_imports)
        return false;
    ++taken_;
    return true;
}

std::size_t sheet_imports::take_text(std::size_t length) {
    const std::size_t taken = std::min(length, text_left_);
    // With 100 characters left, a sheet of 150 gets 100 and the next one 0.
    text_left_ -= taken;
    return taken;
}

sheet_imports::entry* sheet_imports::find(std::string_view url) {
    const auto found = entries_.find(std::string(url));
    return found == entries_.end() ? nullptr : &found->second;
}

sheet_imports::entry& sheet_imports::add(std::string_view url) {
    // A URL that already has an entry gets that same entry back, unchanged.
    return entries_[std::string(url)];
}

} // namespace css
