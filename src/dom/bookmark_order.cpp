// The order of positions in a tree.

#include "dom/bookmark.h"

#include <algorithm>

namespace dom {

bool compare_paths(std::span<const int> a, std::span<const int> b) {
    const auto [in_a, in_b] = std::ranges::mismatch(a, b);
    if (in_a != a.end() && in_b != b.end())
        return *in_a < *in_b;
    return a.size() != b.size() && !a.empty() && !b.empty();
}

wchar_t bookmark::char_at() const {
    return element && offset >= 0 && offset < std::ssize(element->text()) ? element->text()[offset] : 0;
}

std::vector<int> bookmark::path() const {
    if (!element)
        return {};
    std::vector<int> steps = element->index_path();
    steps.push_back(offset);
    return steps;
}

bool bookmark::is_before(const bookmark& other) const {
    return compare_paths(path(), other.path());
}

bool bookmark::is_between(const bookmark& first, const bookmark& last) const {
    const std::vector<int> own = path();
    const std::vector<int> start = first.path();
    const auto [in_own, in_start] = std::ranges::mismatch(own, start);
    const bool precedes_first = in_own != own.end() && in_start != start.end() && *in_own < *in_start;
    return !precedes_first && compare_paths(own, last.path());
}

} // namespace dom
