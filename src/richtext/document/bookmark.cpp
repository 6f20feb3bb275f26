#include "richtext/document/bookmark.h"

#include "richtext/document/document.h"

#include <algorithm>

namespace richtext {
namespace {

/// Where two paths first differ; at the end of the shorter one when it is a prefix of the other.
auto first_difference(const node_path& a, const node_path& b) {
    const auto [in_a, in_b] = std::ranges::mismatch(a.steps(), b.steps());
    const bool differ = in_a != a.steps().end() && in_b != b.steps().end();
    return differ ? *in_a <=> *in_b : std::strong_ordering::equal;
}

bool precedes(const node_path& a, const node_path& b) {
    if (a.empty() || b.empty())
        return false;
    const auto order = first_difference(a, b);
    return order < 0 || (order == 0 && a.steps().size() != b.steps().size());
}

} // namespace

bool bookmark::at_row_edge() const {
    return element && element->kind() == element_kind::row && is_caret_stop();
}

wchar_t bookmark::char_at() const {
    return is_attached() ? element->char_at(offset) : 0;
}

format_word bookmark::format_word() const {
    return is_attached() ? element->format_at(offset) : richtext::format_word();
}

node_path bookmark::to_node_path() const {
    if (!is_attached())
        return {};
    std::vector<int> steps = {offset};
    for (const richtext::element* node = element; node; node = node->parent())
        steps.push_back(node->index());
    std::ranges::reverse(steps);
    return node_path(std::move(steps));
}

bool bookmark::is_before(const bookmark& other) const {
    return precedes(to_node_path(), other.to_node_path());
}

bool bookmark::is_between(const bookmark& from, const bookmark& to) const {
    const node_path path = to_node_path(), lower = from.to_node_path();
    return !lower.empty() && first_difference(path, lower) >= 0 && precedes(path, to.to_node_path());
}

node_path node_path::from_element(const element& target) {
    return target.position_in_parent().to_node_path();
}

bookmark node_path::to_bookmark(const document& owner) const {
    element* node = empty() ? nullptr : owner.root();
    for (std::size_t i = 1; node && i + 1 < steps_.size(); ++i)
        node = node->child_at(steps_[i]);
    return node ? bookmark{node, steps_.back()} : bookmark();
}

element* node_path::to_element(const document& owner) const {
    const bookmark position = to_bookmark(owner);
    return position.element ? position.element->element_at(position.offset) : nullptr;
}

} // namespace richtext
