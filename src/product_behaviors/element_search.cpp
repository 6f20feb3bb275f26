#include "product_behaviors/element_search.h"

#include "tool/format.h"

#include <cstdarg>
#include <string>

namespace product {
namespace {

std::string expand(const char* format, std::va_list arguments) {
    std::va_list measuring;
    va_copy(measuring, arguments);
    const std::size_t length = tool::format_narrow(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length, '\0');
    tool::format_narrow(text.data(), length + 1, format, arguments);
    return text;
}

bool offer(element_handle found, void* visitor) {
    return static_cast<CFindCallback*>(visitor)->visit(found);
}

element parent_match(const element& target, std::uint32_t depth, const char* format, std::va_list arguments) {
    const std::string selector = expand(format, arguments);
    element_handle found = nullptr;
    api::element_select_parent(target.handle(), selector.c_str(), depth, &found);
    return found;
}

} // namespace

bool checked_visitor::visit(element_handle found) {
    const element target(found);
    if (target.has_state(api::element_state::checked) != checked_) {
        const std::uint32_t bits = api::element_state::checked;
        target.set_state(checked_ ? bits : 0, checked_ ? 0 : bits, update_);
    }
    return false;
}

bool check_attribute_visitor::visit(element_handle found) {
    element(found).set_attribute("check", value_);
    return false;
}

api::result select_elements_fmt(const element& root, CFindCallback& visitor, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string selector = expand(format, arguments);
    va_end(arguments);
    return api::element_select(root.handle(), selector.c_str(), offer, &visitor);
}

element select_first_fmt(const element& root, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string selector = expand(format, arguments);
    va_end(arguments);
    first_match_visitor first;
    api::element_select(root.handle(), selector.c_str(), offer, &first);
    return first.found;
}

bool matches_fmt(const element& target, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const element found = parent_match(target, 1, format, arguments);
    va_end(arguments);
    return found && found == target;
}

element closest_fmt(const element& target, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    element found = parent_match(target, 0, format, arguments);
    va_end(arguments);
    return found;
}

bool has_attribute_value(const element& target, const char* name, std::wstring_view value) {
    const wchar_t* text = target.attribute(name);
    return text && value == text;
}

element child_with_attribute(const element& parent, const char* name, std::wstring_view value) {
    for (int i = 0, count = parent.child_count(); i < count; ++i) {
        element child = parent.child(i);
        if (has_attribute_value(child, name, value))
            return child;
    }
    return {};
}

element item_around(const element& container, element target, const char* selector) {
    while (target && target != container) {
        element parent = target.parent();
        if (!parent || matches_fmt(target, "%s", selector))
            return parent ? parent : target;
        target = std::move(parent);
    }
    return {};
}

element next_sibling(const element& target) {
    return target.parent().child(target.index() + 1);
}

element previous_sibling(const element& target) {
    const int index = target.index();
    return index > 0 ? target.parent().child(index - 1) : element();
}

element first_sibling(const element& target) {
    return target.parent().child(0);
}

element last_sibling(const element& target) {
    return target.parent().last_child();
}

element root_of(const element& target) {
    element root = target;
    for (element up = root.parent(); up; up = root.parent())
        root = up;
    return root;
}

bool is_ancestor_or_self(const element& ancestor, const element& target) {
    for (element step = target; step; step = step.parent()) {
        if (step == ancestor)
            return true;
    }
    return false;
}

} // namespace product
