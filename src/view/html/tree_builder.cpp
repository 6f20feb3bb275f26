/*
 * Builds the element tree below a document, using a stack whose first entry is the root and whose
 * last is where new content goes. Calls for blocks go through ensure_body, which closes the
 * running text; calls for inline content go through ensure_text_flow, which opens an implied TEXT
 * element where none is open. White space is settled on the text of the top as elements open and
 * close, so the order of trimming, popping and appending matters throughout.
 */
#include "view/html/tree_builder.h"

#include "dom/control_element.h"
#include "dom/table/table.h"
#include "dom/text_block.h"
#include "view/document.h"

#include <algorithm>

namespace html {
namespace {

constexpr wchar_t line_break_unit = L'\r';
// Replaces a run that is exactly one tab where white space is kept; a longer run with tabs in it
// is passed on unchanged.
constexpr std::wstring_view tab_spaces = L"        ";
// Text equal to this still opens a body and a text element in append_text, but adds no characters.
constexpr std::wstring_view ignored_text = L"\x01";

bool is_inline_tag(const dom::element& element) {
    return tag_model(element.tag) == display_model::inline_;
}

std::size_t trailing_space_count(const dom::element& element) {
    // For text that is empty or all spaces the search gives npos, and npos + 1 wraps to 0, so the
    // whole size is counted. For "ab" and two spaces it is 4 - (1 + 1) = 2.
    return element.text().size() - (element.text().find_last_not_of(L' ') + 1);
}

void remove_last_units(dom::element& element, std::size_t count) {
    if (count > 0)
        element.edit_text().resize(element.text().size() - count);
}

} // namespace

tree_builder::tree_builder(view::document& root, int extra_depth) : root_(root) {
    // This entry stays for the builder's lifetime, and is_at_root relies on that. Later depths add
    // to it, so extra_depth reaches them too: a root at 0 with 3 extra puts a BODY at 4.
    open_.push_back({&root, root.depth() + extra_depth});
}

dom::element& tree_builder::push(dom::element& element, int levels) {
    open_.push_back({&element, depth() + levels});
    return element;
}

dom::element& tree_builder::add(const tool::handle<dom::element>& element, const dom::attribute_list& attributes) {
    top().child_list_append(*element);
    element->set_attributes(attributes);
    element->mark_markup_source(markup_source_);
    return *element;
}

template <typename Element>
dom::element& tree_builder::open_new(tag id, const dom::attribute_list& attributes) {
    return push(add(tool::make_handle<Element>(&top(), id), attributes));
}

dom::element& tree_builder::create_child(tag id, const dom::attribute_list& attributes, std::wstring_view text) {
    dom::element& child = add(dom::create_element(id, &top()), attributes);
    if (!text.empty())
        child.edit_text() = text;
    return child;
}

// ---- Blocks ----

void tree_builder::ensure_body() {
    if (is_at_root()) {
        // Content that comes after the BODY was closed goes back into it: the element is pushed
        // again without being added to the tree a second time.
        if (body_)
            push(*body_);
        else
            open_body({});
    }
    close_text_flow();
}

dom::element& tree_builder::open_body(const dom::attribute_list& attributes) {
    // Read before open_new, which pushes and so changes the answer. A BODY nested deeper leaves
    // body_ as it was.
    const bool is_child_of_root = is_at_root();
    open_new<dom::block>(tag::body, attributes);
    if (is_child_of_root)
        body_ = &top();
    return top();
}

dom::element& tree_builder::open_head(const dom::attribute_list& attributes) {
    return open_new<dom::block>(tag::head, attributes);
}

dom::element& tree_builder::open_block(tag id, const dom::attribute_list& attributes) {
    ensure_body();
    return open_new<dom::block>(id, attributes);
}

dom::element& tree_builder::open_factory_block(tag id, const dom::attribute_list& attributes) {
    ensure_body();
    return push(create_child(id, attributes));
}

void tree_builder::add_rule(const dom::attribute_list& attributes) {
    ensure_body();
    create_child(tag::hr, attributes);
}

dom::element& tree_builder::open_control(tag id, const dom::attribute_list& attributes) {
    if (tag_model(id) == display_model::block)
        ensure_body();
    else
        ensure_text_flow();
    return open_new<dom::control_element>(id, attributes);
}

void tree_builder::pop(const dom::element& element) {
    // The search starts past the root. An element that is not open gives end(), and the erase then
    // removes nothing.
    const auto place = std::find_if(open_.begin() + 1, open_.end(),
                                    [&](const open_element& open) { return open.element.get() == &element; });
    open_.erase(place, open_.end());
}

void tree_builder::pop_unwrap(const dom::element& element) {
    // Holds the block while its place in the parent is given to the text.
    const tool::handle<dom::element> block = &top();
    pop(element);
    dom::element* const parent = block->parent;
    // The block is closed by now in any case. It is unwrapped only if it was itself the top, since
    // otherwise something inside it was still open.
    if (block.get() != &element || !parent || block->child_count() != 1 || block->children[0]->tag != tag::text)
        return;

    const tool::handle<dom::element> text = block->edit_children().pop();
    text->tag = block->tag;
    text->list_frame();
    text->index = block->index;
    text->parent = std::exchange(block->parent, nullptr);
    text->set_attributes(block->attributes);
    // The text has taken over the block's index, so this overwrites the block's own slot: a block
    // at index 2 is replaced at index 2, and its siblings keep their places.
    parent->edit_children()[text->index] = text;
}

// ---- Text ----

void tree_builder::ensure_text_flow() {
    if (!top().is_text_block())
        open_implied_text();
}

void tree_builder::open_text_flow(tag id, const dom::attribute_list& attributes) {
    close_text_flow();
    open_new<dom::text_block>(id, attributes);
}

void tree_builder::close_text_flow(bool remove_when_empty) {
    while (!is_at_root() && top().is_text_block()) {
        // Keeps the element alive through the pop and a possible removal from the tree.
        const tool::handle<dom::element> closed = &top();
        open_.pop_back();
        remove_last_units(*closed, trailing_space_count(*closed));
        // The text grew a piece at a time, and stays as it is now for as long as the document does.
        closed->edit_text().shrink_to_fit();
        // Inline elements are closed on the way out; the first text element that is not inline is
        // the paragraph, and ends the loop.
        if (is_inline_tag(*closed))
            continue;
        // An empty paragraph stays when it is its parent's sole child.
        if (remove_when_empty && closed->text().empty() && top().child_count() > 1)
            top().child_list_remove(*closed);
        break;
    }
}

/// A run of spaces at the end shrinks to one; to none when it is all the text.
void tree_builder::reduce_trailing_spaces() {
    const std::size_t count = trailing_space_count(top());
    // "a" with three spaces loses two and keeps one; three spaces alone lose all three.
    if (count > 0)
        remove_last_units(top(), count == top().text().size() ? count : count - 1);
}

void tree_builder::open_inline(tag id, const dom::attribute_list& attributes) {
    ensure_text_flow();
    if (!keeps_white_space_)
        reduce_trailing_spaces();
    open_new<dom::text_block>(id, attributes);
}

void tree_builder::close_inline(tag id) {
    if (!top().is_text_block())
        return;
    // The spaces are cut while the element is still the top, and appended again after the pop,
    // when the top is what held it.
    const std::size_t spaces = trailing_space_count(top());
    remove_last_units(top(), spaces);

    // The search ends at the first open element that is not a text block, so an inline end tag
    // closes nothing outside the cell or block it stands in.
    for (auto open = open_.rbegin(); open->element->is_text_block(); ++open) {
        if (open->element->tag == id) {
            pop(*open->element);
            for (std::size_t i = 0; i < spaces; ++i)
                append_space();
            return;
        }
    }
}

dom::element& tree_builder::open_factory_element(tag id, const dom::attribute_list& attributes) {
    ensure_text_flow();
    return push(create_child(id, attributes));
}

void tree_builder::add_image(const dom::attribute_list& attributes) {
    ensure_text_flow();
    reduce_trailing_spaces();
    create_child(tag::img, attributes);
}

void tree_builder::line_break() {
    ensure_text_flow();
    reduce_trailing_spaces();
    top().append_char(line_break_unit);
}

void tree_builder::end_line() {
    if (!reads_within_a_line_)
        return open_implied_text();
    // Inline elements end with the line, which leaves the paragraph on top to take the line break.
    for (; !is_at_root() && top().is_text_block() && is_inline_tag(top()); open_.pop_back())
        remove_last_units(top(), trailing_space_count(top()));
    ensure_text_flow();
    remove_last_units(top(), trailing_space_count(top()));
    top().append_char(line_break_unit);
}

void tree_builder::end_lines() {
    // The last line end has already opened a TEXT element for a line that may not follow, hence
    // the removal when empty.
    if (!reads_within_a_line_)
        return close_text_flow(true);
    while (!is_at_root() && top().is_text_block()) {
        const bool was_inline = is_inline_tag(top());
        open_.pop_back();
        if (!was_inline)
            break;
    }
}

void tree_builder::append_text(std::wstring_view text) {
    if (text.empty())
        return;
    if (is_at_root())
        open_body({});
    ensure_text_flow();
    if (text != ignored_text)
        top().append_text_run(text);
}

/// Collapsible white space starts no paragraph and no line.
bool tree_builder::accepts_white_space() const {
    if (!top().is_text_block())
        return false;
    // An inline element accepts white space even while empty, because append_white_space can place
    // it in the parent; an empty paragraph refuses it.
    return top().text().empty() ? is_inline_tag(top()) : top().text().back() != line_break_unit;
}

void tree_builder::append_space() {
    if (is_at_root() || (!keeps_white_space_ && !accepts_white_space()))
        return;
    ensure_text_flow();
    top().append_char(L' ');
}

void tree_builder::append_white_space(std::wstring_view text) {
    if (text.empty() || is_at_root())
        return;
    if (keeps_white_space_) {
        ensure_text_flow();
        top().append_text_run(text == L"\t" ? tab_spaces : text);
    } else if (accepts_white_space()) {
        // White space that would start an inline element stands before it instead.
        dom::element* const parent = top().parent;
        // Relies on the parent's text ending in the unit that holds this element's place:
        // inserting at size() - 1 lands just before it.
        if (top().text().empty() && parent && parent->is_text_block())
            parent->edit_text().insert(parent->text().size() - 1, text);
        else
            top().append_text_run(text);
    }
}

// ---- Tables ----

void tree_builder::set_row(int number, const dom::attribute_list& attributes) {
    assert(top().is_table());
    static_cast<dom::table&>(top()).set_row(tag::tr, number, attributes).mark_markup_source(markup_source_);
}

void tree_builder::open_cell(tag id, int row_number, const dom::attribute_list& attributes) {
    assert(top().is_table());
    // The row between table and cell is not on the stack, so the cell counts both levels: below a
    // table at depth 4 it lies at 6.
    constexpr int row_and_cell = 2;
    dom::element& cell = static_cast<dom::table&>(top()).add_cell(id, row_number, attributes);
    cell.mark_markup_source(markup_source_);
    // A row that the cell made stands for markup of the same resource.
    if (cell.parent)
        cell.parent->mark_markup_source(markup_source_);
    push(cell, row_and_cell);
}

void tree_builder::close_cell() {
    // Closes whatever is still open in the cell, the cell included, and stops with the table on
    // top, or at the root if no table is open.
    for (; !is_at_root() && !top().is_table(); open_.pop_back())
        dom::give_a_line(top());
}

void tree_builder::close_table() {
    close_cell();
    if (top().is_table())
        static_cast<dom::table&>(top()).normalize_grid();
    // When no table was open the top is the root here, which pop leaves in place.
    pop(top());
}

} // namespace html
