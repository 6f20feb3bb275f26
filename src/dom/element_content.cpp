// Changing what an element holds: its children, its text and its value.

#include "dom/child_walks.h"
#include "dom/paint/child_index.h"
#include "dom/rearrange.h"
#include "dom/text_block.h"
#include "tool/value.h"
#include "view/view.h"

namespace dom {
namespace {

/// The number of levels in the subtree, its root included.
int subtree_height(const element& root) {
    // Null slots count for nothing, so a leaf gives 1, and a root whose child has a child gives 3.
    int below = 0;
    for (const auto& child : root.children)
        below = child ? std::max(below, subtree_height(*child)) : below;
    return below + 1;
}

// Only the parent's kind restricts what goes in: a table takes rows and a row takes cells, while a
// row or cell is not kept out of other parents here.
bool can_hold(const element& parent, const element& child) {
    if (parent.content_kind() == content_kind::table && child.content_kind() != content_kind::row)
        return false;
    if (parent.content_kind() == content_kind::row && child.content_kind() != content_kind::cell)
        return false;
    // Refusing a parent that lies inside the child keeps the tree free of cycles. The new depth
    // counts the whole moved subtree: a parent at depth 5 and a subtree of 3 levels compare 8 with
    // the limit.
    return !parent.is_descendant_of(&child, true) && parent.depth() + subtree_height(child) <= max_tree_depth;
}

/// Makes a subtree that was taken from its place as new to the next one. Its positioned elements will be entered in
/// the lists of their new containing blocks, and those whose behaviours were detached will get them again.
void prepare_for_new_place(element& root) {
    root.visit([&](element& node) {
        // detach_from_view sets this flag, so nodes that kept their behaviours skip this part and
        // only forget their style.
        if (node.has_flag(element_flags::left_view)) {
            node.set_flag(element_flags::left_view, false);
            if (text_block* text = node.as_text_block())
                text->begin_edit();
            node.set_previous_style(&unresolved_style());
        }
        node.forget_style();
        return false;
    });
}

void settle_in_new_place(element& root) {
    prepare_for_new_place(root);
    // A tree outside every view has nothing to set its states in, so only its styles are reset.
    if (view::view* view = root.view())
        root.init_states_from_attributes(*view);
}

// Callers do this while the subtree is still in its old place, before any parent link changes.
void unlist_positioned(element& root) {
    root.visit([](element& node) {
        if (node.listed_in())
            node.listed_in()->remove(node);
        return false;
    });
}

/// The view whose behaviours the subtree of `node` carries: the one that shows it, or the one that its tree left.
view::view* behaviors_view(element& node) {
    if (view::view* shown = node.view())
        return shown;
    // May be null, for a tree that no view has shown; follow_move then has nothing to do.
    return node.root().departed().from;
}

/// Keeps the behaviours of a subtree that has just moved true to where it is now. `from` is the view whose behaviours
/// it carried before. A tree outside every document keeps them until the view settles it; in another view they are
/// detached now, and attached again as the tree takes its style there.
void follow_move(element& moved, view::view* from) {
    if (!from)
        return;
    // Under a parent the subtree is no longer the root of a departed tree, so its own entry goes;
    // the entry of its new root, if there is one, covers it.
    if (moved.parent)
        from->departed.forget(moved);
    element& root = moved.root();
    view::view* const now_in = root.view() ? root.view() : root.departed().from;
    if (!now_in)
        from->departed.add(*from, root);
    else if (now_in != from)
        moved.detach_from_view(*from);
}

/// Walks a copy of the list, so that every child is reached whatever their behaviours do to it.
void detach_children(element& parent, view::view& view) {
    const element_list leaving = parent.children;
    for (int i = leaving.size() - 1; i >= 0; --i) {
        if (leaving[i])
            leaving[i]->detach_from_view(view);
    }
}

void forget_sizes(element& changed) {
    changed.notified_size = {};
    changed.last_layout = {};
}

} // namespace

// Swaps unit for unit, so the length stays the same. In a text block a placeholder stands for a
// child, and one arriving in plain text would be taken for a child that does not exist.
std::wstring plain_text(std::wstring_view text) {
    std::wstring units(text);
    std::ranges::replace_if(units, is_placeholder, L'?');
    return units;
}

// Moves the child if it already has a parent. A null argument or a refused place returns false
// before anything has changed.
bool element::insert_child(element* parent, int index, element* child) {
    if (!parent || !child || !can_hold(*parent, *child))
        return false;

    const tool::handle<element> held_parent = keep_alive(*parent), held_child = child;
    // Read before the move, because the answer depends on the tree that the child is in now.
    view::view* const from = behaviors_view(*child);
    if (const tool::handle<element> old_parent = child->parent ? keep_alive(*child->parent) : nullptr) {
        old_parent->request_update(true);
        unlist_positioned(*child);
        old_parent->child_list_remove(*child);
    }
    // The index applies to the list after the removal: moving A to 2 within A, B, C first leaves
    // B, C and then gives B, C, A.
    parent->child_list_insert(*child, index);
    // This may detach the subtree and flag its nodes as having left a view. Settling clears those
    // flags, so it has to come second.
    follow_move(*child, from);
    settle_in_new_place(*child);
    parent->request_update(true);
    return true;
}

// Two elements without parents also count as siblings here. Siblings skip the checks, the
// unlisting and the settling, since their parent does not change.
bool exchange_slots(element& first, element& second) {
    const bool are_siblings = first.parent == second.parent;
    const auto has_room_for = [](const element& leaving, const element& coming) {
        return !leaving.parent || can_hold(*leaving.parent, coming);
    };
    // Both directions are tested before anything is touched. If one element contains the other,
    // the cycle test in can_hold refuses the exchange.
    if (!are_siblings && (!has_room_for(first, second) || !has_room_for(second, first)))
        return false;

    const tool::handle<element> both[] = {&first, &second};
    view::view* const from[] = {behaviors_view(first), behaviors_view(second)};
    for (const auto& leaving : both) {
        if (!are_siblings)
            unlist_positioned(*leaving);
        if (text_block* text = leaving->parent ? leaving->parent->as_text_block() : nullptr)
            text->begin_edit();
    }
    // Parent and index change hands first, so that each element can then write itself into the
    // slot it now names. The handles keep both alive while the slots are overwritten.
    std::swap(first.parent, second.parent);
    std::swap(first.index, second.index);
    for (const auto& moved : both) {
        if (moved->parent)
            moved->parent->edit_children()[moved->index] = moved;
    }
    if (!are_siblings) {
        follow_move(first, from[0]);
        follow_move(second, from[1]);
    }
    for (const auto& moved : both) {
        if (!are_siblings && moved->parent)
            settle_in_new_place(*moved);
    }
    return true;
}

bool element::detach(element* child, bool force) {
    if (!child)
        return false;
    // Has to be read before the next line, whose handle adds a reference of its own.
    const bool is_last_holder = child->parent && child->ref_count() == 1;
    const auto held_child = keep_alive(*child);
    if (view::view* view = child->parent ? child->view() : nullptr)
        view->hide_popups_within(*child);
    // Tested only now, because hiding popups may already have taken the child out; either way it
    // ends up without a parent, which counts as success.
    if (!child->parent)
        return true;

    unlist_positioned(*child);
    const auto held_parent = keep_alive(*child->parent);
    element& parent = *child->parent;
    view::view* const from = behaviors_view(parent);
    // Behaviours go if nobody else holds the child or if the caller forces it. Otherwise they stay
    // with the subtree, and follow_move records it as departed.
    const bool lets_go = from && (is_last_holder || force);
    if (lets_go)
        child->detach_from_view(*from);

    parent.child_list_remove(*child);
    if (!lets_go)
        follow_move(*child, from);
    // An anonymous text element is there only for what it holds: markup names none, and a fresh load makes none.
    if (parent.tag == html::tag::text && parent.text().empty() && parent.parent)
        return detach(&parent, force);
    // A cell that is emptied holds a line again, as one that is loaded empty does.
    if (parent.content_kind() == content_kind::cell)
        give_a_line(parent);
    parent.drop_style(true);
    parent.notified_size = {};
    parent.request_update(true);
    return true;
}

// Takes this element and everything below it out of the view, its own behaviours before those of
// its children. The flag set first tells prepare_for_new_place later which nodes to make new.
void element::detach_from_view(view::view& view) {
    set_flag(element_flags::left_view);
    view.element_leaving(*this);
    drop_changer(view);
    detach_all_behaviors(view);
    if (animation())
        view.stop_animation(*this);
    detach_children(*this, view);
    if (own_window() && has_state(element_state::popup))
        view.popup_hidden(*this);
    const HWND window = own_window();
    // Cleared before the window is destroyed, so whatever runs during the destruction no longer
    // finds it here. A document's window is let go but not destroyed.
    set_own_window(nullptr);
    if (window && !is_document())
        view.destroy_control(window);
}

// Without a view the children are released with their behaviours still attached; with one they are
// detached first, while they still have their parent.
void element::discard_content(view::view* view) {
    if (view)
        detach_children(*this, *view);
    release_children();
    reset_layout_sizes();
    edit_text().clear();
}

void element::clear_content(view::view* view) {
    const auto self = keep_alive(*this);
    discard_content(view);
    forget_sizes(*this);
    reset_style_deep();
    if (view)
        view->updates.schedule(*view, this, true);
}

void element::drop_content() {
    discard_content(nullptr);
}

void element::release_children() {
    if (text_block* text = as_text_block())
        text->begin_edit();
    // The local list keeps the children alive until all parent links are cut. A child that already
    // names another parent keeps that link.
    const element_list released = std::move(edit_children());
    for (const auto& child : released) {
        if (child && child->parent == this)
            child->parent = nullptr;
    }
}

// Only this element's old children lose their behaviours. Whole lists change hands, so indexes
// stay right and only parent links need correcting.
void element::swap_content(view::view& view, element& other) {
    const auto self = keep_alive(*this);
    detach_children(*this, view);
    edit_children().swap(other.edit_children());
    edit_text().swap(other.edit_text());
    for (element* holder : {this, &other})
        for_each_child(*holder, [&](element& child) { child.parent = holder; });

    reset_style_deep();
    forget_sizes(*this);
    for_each_child(*this, [&](element& child) { child.init_states_from_attributes(view); });
}

void element::adopt_children(view::view& view, element& other, bool at_end) {
    element::adopt_children_at(view, other, at_end ? children.size() : 0, false);
}

void element::adopt_children_at(view::view& view, element& other, int index, bool replace) {
    const auto self = keep_alive(*this);
    const tool::handle<element> replaced = replace ? element::child_at(index) : nullptr;
    // This copy holds the children while the other element lets go of them and of its text.
    element_list adopted = other.children;
    adopted.remove_if([](const auto& child) { return !child; });
    other.discard_content(nullptr);

    drop_style(true);
    reset_intrinsic_sizes();
    // Replacing inserts after the old child, which is then removed: with X and Y for B in A, B, C
    // the list becomes A, B, X, Y, C and then A, X, Y, C.
    insert_adopted_children(view, adopted, replace ? index + 1 : index, replaced.get());
    forget_sizes(*this);
}

void element::insert_adopted_children(view::view& view, const element_list& adopted, int index, element* replaced) {
    for (const auto& child : adopted)
        child->parent = this;
    renumber_children(edit_children().insert_range(index, adopted));
    if (replaced) {
        replaced->detach_from_view(view);
        child_list_remove(*replaced);
    }

    for (const auto& child : adopted) {
        // A child that has been moved elsewhere by now is left to its new parent.
        if (child->parent == this)
            child->init_states_from_attributes(view);
    }
}

void element::copy_content_from(element& source) {
    if (&source == this)
        return;

    // The source may lie inside this element, so it is copied before anything is dropped.
    element_list copies;
    for_each_child(source, [&](element& child) { copies.push(child.clone()); });
    const text_block* flow = source.as_text_block();
    // The text from before any transformation is preferred, so that the copy does not start from
    // an already transformed one.
    std::wstring units = flow && flow->untransformed_text ? *flow->untransformed_text : source.text_;
    // A text block needs one placeholder for each child, which other sources lack: "ab" with three
    // children becomes five units, the placeholders last.
    if (is_text_block() && !flow)
        units = plain_text(units) + std::wstring(copies.size(), placeholder);

    drop_content();
    edit_children() = std::move(copies);
    for (const auto& child : children)
        child->parent = this;
    renumber_children(0);
    edit_text() = std::move(units);
}

// Changes to the child list go through here, so that waiting children are in the list first and
// outlines and boxes based on the old list are not kept.
element_list& element::edit_children() {
    settle_waiting_children();
    forget_outlines();
    note_box_change();
    return children.items_;
}

// Starts at the first slot that changed. Null slots still take a number: in A, null, C the last
// has index 2.
void element::renumber_children(int first) {
    for (int i = first; i < children.size(); ++i) {
        if (children[i])
            children[i]->index = i;
    }
}

int element::child_list_append(element& child) {
    return element::child_list_insert(child, children.size());
}

// Does not look at a former parent, so the caller must have taken the child out of it. Numbering
// starts at the place that the insertion reports.
int element::child_list_insert(element& child, int index) {
    reset_intrinsic_sizes();
    child.parent = this;
    element_list& list = edit_children();
    list.reserve_one_more(few_children);
    const int place = list.insert(index, &child);
    renumber_children(place);
    return place;
}

bool element::child_list_remove(element& child) {
    reset_intrinsic_sizes();
    // The child's stored index must lead back to the child itself, which is why each change to the
    // list has to renumber.
    if (child.parent != this || element::child_at(child.index) != &child)
        return false;
    child.parent = nullptr;
    const tool::handle<element> removed = edit_children().remove(child.index);
    // The removed child still has its old index, where the followers now begin: taking B from A,
    // B, C turns C's 2 into 1.
    renumber_children(removed->index);
    return true;
}

void element::remove_from_parent() {
    if (parent)
        parent->remove_child_at(index);
}

bool element::set_text(std::wstring_view text) {
    const auto self = keep_alive(*this);
    const std::wstring units = plain_text(text);
    // A behaviour that takes the text ends the call, and the children and text held here stay
    // untouched.
    if (behaviors().ask([&](behavior::event_handler& handler) { return handler.set_text_value(*this, units); }))
        return true;
    if (units.empty() && children.empty() && text_.empty())
        return true;

    discard_content(view());
    if (!units.empty() && append_text(units))
        return true;
    request_update(true);
    // Reached when the text is empty, which is a success, or when appending failed; the old
    // content is gone in both cases.
    return units.empty();
}

// Behaviours are asked first, and the value becomes plain text only if none takes it. The result
// is true either way.
bool element::set_value(const tool::value& value) {
    const auto self = keep_alive(*this);
    if (!behaviors().ask([&](behavior::event_handler& handler) { return handler.set_value(*this, value); }))
        set_text(value.to_text());
    return true;
}

bool element::get_value(tool::value& value) {
    const auto self = keep_alive(*this);
    if (!behaviors().ask([&](behavior::event_handler& handler) { return handler.get_value(*this, value); }))
        value = inner_text();
    return true;
}

bool element::on_data_arrived(view::view& view, view::data_request& request) {
    if (view.element_data_arrived(*this, request))
        return true;

    constexpr unsigned http_success_class = 2;
    // Integer division puts 200 to 299 in the success class, and these need data as well: 204 with
    // no data fails, as does 404. Status 0 passes even without data.
    const bool succeeded = request.status == 0 || (request.status / 100 == http_success_class && !request.data.empty());
    return succeeded && request.kind == view::data_kind::html &&
           view.load_element_content(*this, request.data_text(), request.url);
}

} // namespace dom
