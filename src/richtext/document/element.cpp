#include "richtext/document/element.h"

#include "richtext/document/document.h"
#include "richtext/document/table/table_element.h"
#include "richtext/document/text/text_block.h"

#include <algorithm>
#include <atomic>

namespace richtext {
namespace {

std::atomic<element_uid> last_uid = 1;

int depth_of(const element* node) {
    int depth = 0;
    for (; node; node = node->parent())
        ++depth;
    return depth;
}

} // namespace

tool::handle<element> create_element(element_kind kind) {
    switch (kind) {
    case element_kind::text_block: return tool::make_handle<text_block>();
    case element_kind::block: return tool::make_handle<block_element>(tag::unknown);
    case element_kind::table: return tool::make_handle<table_element>();
    case element_kind::row: return tool::make_handle<row_element>();
    case element_kind::cell: return tool::make_handle<cell_element>();
    case element_kind::body: return tool::make_handle<body_element>();
    case element_kind::image: return tool::make_handle<image_element>();
    case element_kind::object: return tool::make_handle<object_element>();
    case element_kind::rule: return tool::make_handle<rule_element>();
    case element_kind::fieldset: return tool::make_handle<fieldset_element>(fieldset_element::made_marker);
    }
    return nullptr;
}

element::element(richtext::tag id) : attribute_holder(id), uid_(++last_uid) {}

element::~element() {
    for (element* child : children_) {
        if (child)
            child->detach();
    }
}

bool element::preserves_white_space() const {
    for (const element* node = this; node; node = node->parent_) {
        if (is_preformatted(node->tag_))
            return true;
    }
    return false;
}

// Attributes

void element::set_attributes(dom::attribute_list attributes) {
    attributes_ = std::move(attributes);
    attributes_changed();
}

void element::set_attribute(html::attr name, const tool::ustring& text) {
    attributes_.set(name, text);
    attributes_changed();
}

void element::remove_attribute(html::attr name) {
    if (attributes_.remove(name))
        attributes_changed();
}

void element::attributes_changed() {
    on_attributes_changed();
    reset_layout(true);
    relayout();
}

void element::set_sizes(const size_record& record) {
    if (!record.empty())
        set_attributes(record.front());
}

// The tree

document* element::document() const {
    const element* top = this;
    while (top->parent_)
        top = top->parent_;
    return top->owning_document();
}

element* element::child_at(int index) const {
    return index >= 0 && index < child_count() ? children_[index].get() : nullptr;
}

element* element::ancestor_of_kind(element_kind wanted) {
    element* node = this;
    while (node && node->kind() != wanted)
        node = node->parent_;
    return node;
}

bool element::is_inside(const element& ancestor, bool include_self) const {
    const element* node = include_self ? this : parent_;
    while (node && node != &ancestor)
        node = node->parent_;
    return node != nullptr;
}

element* element::common_ancestor(element& a, element& b) {
    if (&a == &b)
        return a.parent_;
    element *x = &a, *y = &b;
    int excess = depth_of(x) - depth_of(y);
    for (; excess > 0; --excess)
        x = x->parent_;
    for (; excess < 0; ++excess)
        y = y->parent_;
    while (x != y) {
        x = x->parent_;
        y = y->parent_;
    }
    return x;
}

bool element::visit(const std::function<bool(element&)>& visitor) {
    if (visitor(*this))
        return true;
    for (element* child : children_) {
        if (child && child->visit(visitor))
            return true;
    }
    return false;
}

element* element::find_by_uid(element_uid wanted) {
    element* found = nullptr;
    visit([&](element& node) { return (found = node.uid_ == wanted ? &node : nullptr) != nullptr; });
    return found;
}

bool element::insert_child(int, tool::handle<element>) {
    return false;
}

int element::insert_range(int, element&, int, int) {
    return 0;
}

void element::remove_child(int index) {
    remove_child_raw(index);
    on_children_removed();
}

element_list element::take_children(int from, int to) {
    from = std::clamp(from, 0, child_count());
    to = std::clamp(to, from, child_count());
    element_list taken(children_.begin() + from, children_.begin() + to);
    children_.erase(children_.begin() + from, children_.begin() + to);
    for (element* child : taken) {
        if (child)
            child->detach();
    }
    link_children(from);
    relayout();
    return taken;
}

void element::set_child(int index, tool::handle<element> child) {
    children_[index].swap(child);
    // A cell that moves is stored in its new slot before its old one is cleared.
    if (child && child->parent_ == this && child->index_ == index)
        child->detach();
    if (element* stored = children_[index]) {
        stored->parent_ = this;
        stored->index_ = index;
    }
}

void element::link_children(int first) {
    for (int i = first; i < child_count(); ++i) {
        if (element* child = children_[i]) {
            child->parent_ = this;
            child->index_ = i;
        }
    }
}

void element::detach() {
    parent_ = nullptr;
    on_detached();
}

// Copies

tool::handle<element> element::element_copy() const {
    tool::handle<element> copy = create_element(kind());
    copy->tag_ = tag_;
    copy->attributes_ = attributes_;
    copy->copy_properties(*this);
    return copy;
}

tool::handle<element> element::clone() const {
    tool::handle<element> copy = element_copy();
    copy->uid_ = uid_;
    copy->index_ = index_;
    copy->copy_contents(*this);
    return copy;
}

void element::copy_contents(const element& source) {
    children_.reserve(source.children_.size());
    for (const element* child : source.children_)
        children_.push_back(child ? child->clone() : nullptr);
    link_children(0);
}

// Positions

bookmark element::start_position() {
    return {this, -1};
}

bookmark element::end_position() {
    return {this, last_index() + 1};
}

bookmark element::position_in_parent() const {
    return {parent_, index_};
}

bool element::step_forward(bookmark& position) {
    position.offset = 1;
    return true;
}

bool element::step_backward(bookmark& position) {
    position.offset = -1;
    return true;
}

} // namespace richtext
