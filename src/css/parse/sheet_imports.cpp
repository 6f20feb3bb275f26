#include "css/parse/sheet_imports.h"

namespace css {

bool sheet_imports::take() {
    if (taken_ >= max_imports)
        return false;
    ++taken_;
    return true;
}

sheet_imports::entry* sheet_imports::find(std::string_view url) {
    const auto found = entries_.find(std::string(url));
    return found == entries_.end() ? nullptr : &found->second;
}

sheet_imports::entry& sheet_imports::add(std::string_view url) {
    return entries_[std::string(url)];
}

} // namespace css
