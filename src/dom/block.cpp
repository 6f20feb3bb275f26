// The content of a block. Its layout, scrolling and painting are in "dom/layout" and "dom/paint".

#include "dom/block.h"

#include "dom/child_walks.h"
#include "dom/layout/float_context.h"
#include "dom/text_block.h"

namespace dom {
namespace {

/// A child's place among its siblings may decide its style.
void restyle_children(block& parent, int first) {
    for (int i = first; i < parent.children.size(); ++i) {
        if (parent.children[i])
            parent.children[i]->drop_style(false);
    }
}

} // namespace

tool::handle<element> block::clone() {
    const tool::handle<element> copy = new block(*this);
    copy->copy_content_from(*this);
    return copy;
}

void block::copy_content_from(element& source) {
    if (source.is_container())
        return element::copy_content_from(source);
    const tool::handle<element> copy = source.clone();
    drop_content();
    child_list_append(*copy);
}

void block::remove_child_at(int index) {
    if (!children.has_index(index))
        return;
    const tool::handle<element> removed = edit_children().remove(index);
    if (removed)
        removed->parent = nullptr;
    renumber_children(index);
}

tool::handle<element> block::take_child_at(int index) {
    if (!element::child_at(index))
        return {};
    children[index]->parent = nullptr;
    return std::move(edit_children()[index]);
}

bool block::insert_child_at(int index, element& child) {
    const bool appended = !children.has_index(index);
    element_list& list = edit_children();
    list.reserve_one_more(few_children);
    const int place = list.insert(appended ? children.size() : index, &child);
    child.parent = this;
    renumber_children(place);
    if (!appended)
        restyle_children(*this, place);
    return true;
}

int block::move_children_from(int index, element& source, int from, int to) {
    element_list moved;
    for (int i = std::max(from, 0); i < std::min(to, source.last_position() + 1); ++i) {
        if (const tool::handle<element> child = source.take_child_at(i)) {
            child->parent = this;
            moved.push(child);
        }
    }
    const int first = edit_children().insert_range(index, moved);
    renumber_children(first);
    restyle_children(*this, first);
    return first + moved.size();
}

int block::append_text_run(std::wstring_view units) {
    const tool::handle<element> child = new text_block(this, html::tag::text);
    child->append_text_run(units);
    child_list_append(*child);
    return children.size();
}

bool block::append_text(std::wstring_view text) {
    append_text_run(text);
    request_update(true);
    return true;
}

void block::detach_from_view(view::view& view) {
    element::detach_from_view(view);
    drop_floats();
}

} // namespace dom
