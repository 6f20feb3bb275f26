#include "richtext/document/caret_walker.h"

#include "richtext/document/document.h"

#include <algorithm>

namespace richtext {
namespace {

void add_once(element_list& list, const tool::handle<element>& item) {
    if (item && std::ranges::find(list, item.get(), &tool::handle<element>::get) == list.end())
        list.push_back(item);
}

} // namespace

caret_walker::caret_walker(const bookmark& position) {
    if (position.is_attached())
        walk_document(*position.element->document());
    position_ = position;
}

void caret_walker::install(std::unique_ptr<richtext::range> new_range) {
    range_ = std::move(new_range);
    first();
}

void caret_walker::walk_marked_document(document& whole, bookmark start_mark, bookmark end_mark) {
    if (whole.root())
        install(std::make_unique<element_range>(*whole.root(), std::move(start_mark), std::move(end_mark)));
    else
        set_range({}, {});
}

void caret_walker::walk_marked_fragment(document& whole, bookmark start_mark, bookmark end_mark) {
    if (whole.root())
        install(std::make_unique<marked_element_range>(*whole.root(), std::move(start_mark), std::move(end_mark)));
    else
        set_range({}, {});
}

void caret_walker::set_range(bookmark start, bookmark end) {
    install(std::make_unique<bookmark_range>(std::move(start), std::move(end)));
}

void caret_walker::set_cell_list(element_list cells) {
    if (!cells.empty())
        install(std::make_unique<cell_list_range>(std::move(cells)));
    else
        set_range({}, {});
}

bookmark caret_walker::search(bookmark (caret_walker::*step)(), bool (bookmark::*found)() const) {
    while ((this->*step)().element && !(position_.*found)()) {
    }
    return position_;
}

bookmark caret_walker::run_start(const std::function<bool(wchar_t)>& test) {
    if (!position_.has_char())
        prev_char_position();
    if (!is_valid())
        return {};

    bookmark result = position_;
    while (prev().has_char() && !test(character())) {
    }
    for (; position_.has_char() && test(character()); prev())
        result = position_;
    return position_ = result;
}

/// Walks to the end of the element that the walker stands in, and adds that element. When the range ends first, the
/// whole elements inside it are added instead. Answers the last position reached.
bookmark caret_walker::collect_subtree(element_list& collected) {
    const tool::handle<element> subtree = position_.element;
    const std::size_t count_before = collected.size();
    bookmark last = position_;
    while (position_ != subtree->end_position()) {
        if (!next().element)
            return last;
        last = position_.at_start() ? collect_subtree(collected) : position_;
    }
    collected.resize(count_before);
    collected.push_back(subtree);
    return last;
}

element_list caret_walker::collect_elements(bool with_partial) {
    if (auto known = range_->top_elements())
        return std::move(*known);

    element_list collected;
    bookmark last = first();
    if (with_partial && is_valid())
        last = collect_subtree(collected);
    for (; is_valid(); next()) {
        if (position_.at_start())
            last = collect_subtree(collected);
    }
    if (with_partial)
        add_once(collected, last.element);
    return collected;
}

element_list caret_walker::collect_text_blocks(bool with_partial) {
    element_list collected;
    bookmark last = first();
    if (with_partial && last.has_char())
        collected.push_back(last.element);
    for (; is_valid(); next()) {
        if (position_.at_start() && position_.element->accepts_text())
            last = collect_subtree(collected);
    }
    if (with_partial && last.element && last.element->accepts_text())
        add_once(collected, last.element);
    return collected;
}

} // namespace richtext
