// The content of a text block: its text, and the placeholders that keep its children in it. Its layout, painting and
// positions are in "dom/text".

#include "dom/text_block.h"

#include "dom/child_walks.h"

#include <algorithm>
#include <functional>

namespace dom {

tool::handle<element> text_block::clone() {
    const tool::handle<element> copy = new text_block(*this);
    copy->copy_content_from(*this);
    return copy;
}

void text_block::reset_flows() {
    // An enclosing flow's runs point at elements inside this block, so each text block upwards has
    // its lines dropped too, until a parent that is none.
    for (text_block* flow = this; flow; flow = flow->parent ? flow->parent->as_text_block() : nullptr)
        flow->reset_intrinsic_sizes();
}

// Has to run before the text or the children change, and before positions are worked out, since
// putting the untransformed text back may alter the length.
void text_block::begin_edit() {
    reset_flows();
    // The stored text is detached in the same step; otherwise the next edit would put it back over
    // this one.
    if (untransformed_text)
        edit_text() = std::move(*std::exchange(untransformed_text, nullptr));
    // The text no longer shows what such a style makes of it, so the style is forgotten along with
    // the change.
    if (previous_style().rewrites_text()) {
        set_flag(element_flags::text_restored);
        forget_style();
    }
}

std::span<const int> text_block::placeholder_positions() const {
    // Rebuilt when the text's revision has moved on. The scan runs forwards, so the positions
    // ascend, as the binary search in `children_before` requires. The returned span holds until
    // the next rebuild.
    if (indexed_revision_ != text_revision()) {
        indexed_revision_ = text_revision();
        placeholder_positions_.clear();
        for (int position = 0; position <= last_position(); ++position) {
            if (is_placeholder(text()[position])) {
                placeholder_positions_.reserve_one_more(few_children);
                placeholder_positions_.push(position);
            }
        }
    }
    return placeholder_positions_;
}

// With placeholders at 2 and 5, position 2 gives 0, 5 gives 1 and 6 gives 2: a placeholder at the
// position itself is not counted.
int text_block::children_before(int position) const {
    const std::span<const int> positions = placeholder_positions();
    return static_cast<int>(std::ranges::lower_bound(positions, position) - positions.begin());
}

element* text_block::child_at_position(int offset) const {
    // Rests on the rule that the nth placeholder stands for the nth child, which every edit here
    // has to keep.
    return is_placeholder(char_at(offset)) ? child_at(children_before(offset)) : nullptr;
}

int text_block::index_of_child(const element& child) const {
    const std::span<const int> positions = placeholder_positions();
    // Gives -1 for an element that is not in this list, or one whose placeholder is missing.
    return child_at(child.index) == &child && child.index < std::ssize(positions) ? positions[child.index] : -1;
}

int text_block::child_list_append(element& child) {
    return child_list_insert(child, INT_MAX);
}

// The position counts units of text, not children. Inserting at 1 where a placeholder already
// stands at 1 gives child index 0, so the new child goes ahead of the old one.
int text_block::child_list_insert(element& child, int position) {
    begin_edit();
    position = std::clamp(position, 0, last_position() + 1);
    element::child_list_insert(child, position > last_position() ? children.size() : children_before(position));
    edit_text().insert(position, 1, placeholder);
    return last_position() + 1;
}

bool text_block::child_list_remove(element& child) {
    if (child.parent != this)
        return false;
    begin_edit();
    // Looked up while the child is still in the list, since its index leads to the placeholder;
    // the base class takes it out last.
    const int position = index_of_child(child);
    if (position < 0)
        return false;
    edit_text().erase(position, 1);
    return element::child_list_remove(child);
}

void text_block::remove_child_at(int index) {
    if (element* child = child_at(index))
        child_list_remove(*child);
}

void text_block::adopt_children_at(view::view& view, element& other, int index, bool replace) {
    // The index is clamped for inserting, but the child to replace is looked up by the index as
    // given.
    adopt_children_at_position(view, other, std::clamp(index, 0, children.size()), nullptr,
                               replace ? child_at(index) : nullptr);
}

/// The text that follows the child stays behind the new content.
void text_block::adopt_children_after(view::view& view, element& other, const element& child) {
    if (child.parent != this)
        return element::adopt_children_after(view, other, child);
    adopt_children_at_position(view, other, child.index + 1, &child, nullptr);
}

void text_block::adopt_children_at_position(view::view& view, element& other, int index, const element* after,
                                            element* replaced_child) {
    // Both this block and the replaced child are held until the end, as dropping and inserting
    // content may release other references to them.
    const auto self = keep_alive(*this);
    const tool::handle<element> replaced = replaced_child;

    // The parser wraps loose text in anonymous text elements, which would be boxes of their own here.
    std::wstring units;
    element_list adopted;
    // Text and children are gathered side by side to keep placeholders and children in step. A
    // text "ab", an image and a text "c" become "ab", a placeholder and "c", with one child. A
    // text element's own children come along, since its units already hold their placeholders.
    for_each_child(other, [&](element& child) {
        if (child.tag == html::tag::text) {
            units += child.text();
            adopted.append(child.children);
            child.drop_content();
        } else {
            units += placeholder;
            adopted.push(&child);
        }
    });
    other.drop_content();

    begin_edit();
    drop_style(true);
    const element* const next = index < children.size() ? children[index].get() : nullptr;
    // After a given child, the units go right behind its placeholder, ahead of any text that
    // follows. Before a next child, they go right in front of its placeholder, behind the text
    // that precedes it. Otherwise they go to the end.
    const int position = after ? index_of_child(*after) + 1 : next ? index_of_child(*next) : last_position() + 1;
    edit_text().insert(std::max(position, 0), units);
    insert_adopted_children(view, adopted, index, replaced.get());
}

int text_block::append_text_run(std::wstring_view units) {
    // The parser adds a text a word at a time: the units go in as they are, and placeholders among them are replaced
    // there. A piece of this very text is copied first, since the edit may put the untransformed text in its place.
    const std::wstring& own = text();
    // `std::less` orders pointers into unrelated buffers as well, which the plain operators do not
    // promise. The copy lies outside this text, so the call repeats once.
    if (std::less_equal<>()(own.data(), units.data()) && std::less<>()(units.data(), own.data() + own.size()))
        return append_text_run(std::wstring(units));
    begin_edit();
    std::wstring& edited = edit_text();
    // Measured after `begin_edit`, which may have changed the length. Replacement starts here
    // because the earlier placeholders stand for children and must stay.
    const std::size_t start = edited.size();
    edited += units;
    std::replace_if(edited.begin() + static_cast<std::ptrdiff_t>(start), edited.end(), is_placeholder, L'?');
    return last_position() + 1;
}

int text_block::insert_char(wchar_t unit, int position) {
    begin_edit();
    // A negative position inserts at the front, and one past the end appends.
    edit_text().insert(std::clamp(position, 0, last_position() + 1), plain_text({&unit, 1}));
    return last_position() + 1;
}

css::display text_block::display() {
    const css::display own = element::display();
    if (own == css::display::none)
        return own;
    // Outside a text block, or when floating, it is laid out as a block of its own. Within one, a
    // block becomes an inline block so that it can stand in the line, and other values stay.
    if (!parent || !parent->is_text_block() || held_style().is_floating())
        return css::display::block;
    return own == css::display::block ? css::display::inline_block : own;
}

void text_block::drop_style(bool deep) {
    element::drop_style(deep);
    // A shallow drop keeps the lines.
    if (deep)
        drop_lines();
}

void text_block::reset_style_deep() {
    element::reset_style_deep();
    drop_lines();
}

void text_block::reset_intrinsic_sizes() {
    element::reset_intrinsic_sizes();
    // This is how `reset_flows` gets rid of the lines of each flow it passes.
    drop_lines();
}

void give_a_line(element& container) {
    // A container that already has a child is left alone, so a repeated call adds no second block.
    if (container.is_container() && container.children.empty())
        container.child_list_append(*tool::make_handle<text_block>(&container, html::tag::unknown));
}

} // namespace dom
