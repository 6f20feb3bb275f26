// The edits that move content into and out of a text block, and the rewriting of its text by its style.

#include "dom/child_walks.h"
#include "dom/text/line_break_class.h"
#include "dom/text_block.h"

namespace dom {
namespace {

void capitalize_words(std::wstring& text) {
    // Stays set through a row of separators, so the first unit after them is raised, as is the
    // first of the text.
    bool at_word_start = true;
    for (wchar_t& unit : text) {
        using enum view::break_class;
        const view::break_class kind = view::line_break_class(unit);
        const bool separates =
            kind == space || kind == bracket || kind == punctuation || kind == carriage_return || kind == line_feed;
        if (at_word_start && !separates)
            CharUpperBuffW(&unit, 1);
        at_word_start = separates;
    }
}

std::wstring shown_text(const style& computed, const std::wstring& source) {
    // A `content` in the style replaces the source before the case is changed, so the transform
    // applies to it as well.
    std::wstring text = computed.content.empty() ? source : plain_text(computed.content);
    const auto length = static_cast<DWORD>(text.size());
    switch (computed.text_transform) {
    case css::text_transform::capitalize: capitalize_words(text); break;
    case css::text_transform::uppercase: CharUpperBuffW(text.data(), length); break;
    case css::text_transform::lowercase: CharLowerBuffW(text.data(), length); break;
    default: break;
    }
    return text;
}

text_block* first_text_below(element& root) {
    text_block* found = nullptr;
    root.visit([&](element& node) { return &node != &root && (found = node.as_text_block()) != nullptr; });
    return found;
}

} // namespace

void text_block::on_style_changed(view::view&, const dom::style&, const dom::style& new_style) {
    // Each style starts from the source, not from what the last style made of it: "Ab" shown as
    // "AB" under uppercase comes back as "Ab" when the transform goes.
    const std::unique_ptr<std::wstring> kept = std::exchange(untransformed_text, nullptr);
    std::wstring source = kept ? std::move(*kept) : text();
    std::wstring shown = shown_text(new_style, source);
    if (new_style.rewrites_text())
        untransformed_text = std::make_unique<std::wstring>(std::move(source));
    // Text that comes out the same keeps its flows, so a style change that leaves it alone does
    // not discard them here.
    if (shown != text()) {
        edit_text() = std::move(shown);
        reset_flows();
    }
}

text_block::fragment text_block::take_fragment(int from, int to) {
    begin_edit();
    // Callers pass INT_MAX for "to the end". A `to` before `from` is raised to it and takes
    // nothing.
    from = std::clamp(from, 0, last_position() + 1);
    to = std::clamp(to, from, last_position() + 1);
    // Both child indexes are worked out before the erasure below, because they follow from
    // positions in the text as it still stands.
    const int first_child = std::min(children_before(from), children.size());
    const int end_child = std::min(children_before(to), children.size());

    // The fragment holds the children before they leave the list, so that they outlive their
    // removal. Units and children must go together, as each placeholder in the text stands for a
    // child.
    fragment taken{text().substr(from, to - from), {children.begin() + first_child, children.begin() + end_child}};
    for (const auto& child : taken.children)
        child->parent = nullptr;
    edit_text().erase(from, to - from);
    edit_children().remove_range(first_child, end_child - first_child);
    renumber_children(first_child);
    return taken;
}

// Answers the position just after the inserted units, in this block's text. A position past the
// end, such as INT_MAX, appends.
int text_block::insert_fragment(int position, const fragment& content) {
    begin_edit();
    position = std::clamp(position, 0, last_position() + 1);
    for (const auto& child : content.children)
        child->parent = this;
    renumber_children(edit_children().insert_range(children_before(position), content.children));
    edit_text().insert(position, content.units);
    return position + static_cast<int>(content.units.size());
}

void text_block::adopt_fragment(view::view& view, int position, const fragment& content) {
    insert_fragment(position, content);
    for (const auto& child : content.children) {
        // Setting up one child may move another elsewhere; one that no longer belongs to this
        // block is passed over.
        if (child->parent == this)
            child->init_states_from_attributes(view);
    }
}

bool text_block::append_text(std::wstring_view text) {
    const auto self = keep_alive(*this);
    const std::wstring units(text); // It may lie in the text that is dropped.
    if (view::view* view = this->view())
        for_each_child_backwards(*this, [&](element& child) { child.detach_from_view(*view); });
    drop_content();
    append_text_run(units);
    request_update(true);
    return true;
}

void text_block::swap_content(view::view& view, element& other) {
    const auto self = keep_alive(*this);
    const tool::handle<text_block> source = first_text_below(other);
    if (!source)
        return reset_style_deep();

    // Order matters here: the own children are detached while they are still in this block, and
    // the source is emptied before it receives them, else `arriving` would bring them straight
    // back. The styles are reset while this block is empty, and the new content comes last.
    for_each_child_backwards(*this, [&](element& child) { child.detach_from_view(view); });
    const fragment arriving = source->take_fragment(0, INT_MAX);
    source->insert_fragment(0, take_fragment(0, INT_MAX));
    reset_style_deep();
    adopt_fragment(view, 0, arriving);
}

void text_block::adopt_children(view::view& view, element& other, bool at_end) {
    const auto self = keep_alive(*this);
    if (text_block* source = first_text_below(other)) {
        drop_style(true);
        adopt_fragment(view, at_end ? INT_MAX : 0, source->take_fragment(0, INT_MAX));
    }
}

int text_block::move_children_from(int index, element& source, int from, int to) {
    drop_style(true);
    text_block* source_text = source.as_text_block();
    if (!source_text) {
        // Children of a source that is not a text block go between the halves of this one, into
        // the parent, and the answer is then the parent's. Without a parent nothing is moved.
        if (!parent)
            return index;
        split_at(index);
        return parent->move_children_from(parent->index_of_child(*this) + 1, source, from, to);
    }

    // The children move, and the text around them is copied.
    const fragment moved = source_text->take_fragment(from, to);
    // The source gets its text back without placeholders, since their children have left: a range
    // of "a", a child and "b" leaves "ab" behind, while all three arrive here.
    std::wstring copied = moved.units;
    std::erase_if(copied, is_placeholder);
    source_text->insert_fragment(from, {copied, {}});
    return insert_fragment(index, moved);
}

tool::handle<text_block> text_block::split_at(int index) {
    // The tail takes over everything from `index` on and stands right after this block. Without a
    // parent it is placed in no child list, and the answered handle is what holds it here.
    const tool::handle<text_block> tail = new text_block(*this);
    tail->insert_fragment(0, take_fragment(index, INT_MAX));
    if (parent)
        parent->child_list_insert(*tail, parent->index_of_child(*this) + 1);
    drop_style(true);
    return tail;
}

} // namespace dom
