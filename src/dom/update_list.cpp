#include "dom/update_list.h"

#include "dom/child_walks.h"
#include "dom/layout/measure_reach.h"
#include "dom/text_block.h"
#include "view/view.h"

namespace dom {
namespace {

bool is_popup_positioned(const element& box) {
    return box.has_flag(element_flags::popup_positioned);
}

/// Forgets the layout from `changed` upwards, and answers the first element whose size does not follow its content.
element* reset_layout_upwards(view::view& view, element* changed) {
    for (; changed; changed = changed->parent) {
        changed->reset_layout_sizes();
        if (changed->has_content_independent_size(view))
            break;
        changed->reset_intrinsic_sizes();
    }
    return changed;
}

/// Visits the element and all below it, but for the popups that are its own children, which are restyled apart.
template <typename Visitor>
void for_each_restyled(element& entry, Visitor& visit, bool is_entry = true) {
    visit(entry);
    for_each_child(entry, [&](element& child) {
        if (!is_entry || !is_popup_positioned(child))
            for_each_restyled(child, visit, false);
    });
}

/// Forgets the styles of the entry and of all below it, and keeps their measures.
void forget_styles(element& entry) {
    const auto forget = [](element& node) { node.forget_style(); };
    for_each_restyled(entry, forget);
}

/// Resolves the styles that were forgotten, and answers whether any of them places or sizes its box otherwise.
bool restyle_moves_boxes(view::view& view, element& entry) {
    bool moves = false;
    const auto resolve = [&](element& node) {
        const bool was_never_styled = &node.previous_style() == &unresolved_style();
        node.computed_style(view);
        moves = moves || was_never_styled || node.has_flag(element_flags::box_restyled);
    };
    for_each_restyled(entry, resolve);
    return moves;
}

/// Forgets the measures that depend on the styles of all below the entry.
void forget_measures_below(element& entry) {
    const auto forget = [&](element& node) {
        if (&node != &entry) {
            node.last_layout = {};
            node.element::reset_intrinsic_sizes();
        }
    };
    for_each_restyled(entry, forget);
    entry.last_layout = {-1, -1};
}

/// Resolves the styles of the entry and of all below it that a layout would resolve: what is not displayed keeps
/// its children's styles unresolved, and their measures are forgotten with them.
void resolve_shown_styles(view::view& view, element& node, bool is_entry = true) {
    if (!node.computed_style(view).is_displayed())
        return;
    for_each_child(node, [&](element& child) {
        if (!is_entry || !is_popup_positioned(child))
            resolve_shown_styles(view, child, false);
    });
}

/// Drops the styles of an entry, and with them its measures if it was queued for that. Answers whether it was. Below
/// an entry that a change reached from inside, all is restyled, but only what the change or the new styles may resize
/// is measured anew: a change at the end of a long document does not lay out every text before it again.
bool drop_stale_styles(view::view& view, element& entry) {
    if (entry.has_flag(element_flags::remeasure_pending)) {
        entry.set_flag(element_flags::remeasure_pending, false);
        entry.reset_style_deep();
        return true;
    }
    if (!entry.is_style_unresolved()) {
        forget_styles(entry);
        resolve_shown_styles(view, entry);
        forget_measures_that_may_change(view, entry);
        entry.last_layout = {-1, -1};
    }
    return false;
}

/// The element to lay out first for a change of `entry`.
element& first_to_lay_out(view::view& view, element& entry, bool relayout) {
    element* start = &entry;
    if (entry.computed_style(view).is_positioned()) {
        if (element* container = entry.coordinate_parent())
            start = container;
        for (element* holder = entry.parent; holder && holder != start; holder = holder->parent) {
            holder->reset_layout_sizes();
            holder->reset_intrinsic_sizes();
        }
    } else if (relayout && entry.parent) {
        const bool may_be_resized = entry.inline_style() && entry.inline_style()->affects_layout();
        const bool lost_or_gained_room = entry.size.empty() || !entry.computed_style(view).takes_space();
        if (may_be_resized || lost_or_gained_room || !entry.has_content_independent_size(view))
            start = entry.parent;
    }
    while (start->parent && start->is_inline())
        start = start->parent;
    return *start;
}

/// Whether a box that clips its content, and was just laid out in place, takes another size from that content now.
bool is_resized_by_content(view::view& view, element& box, const intrinsic_sizes& before) {
    if (!box.parent || !box.has_content_independent_size(view))
        return false;
    const style_handle computed = &box.computed_style(view);
    return (computed->height_follows_content() && box.size.height != box.height_in_container(view)) ||
           (computed->width.is_auto() && box.intrinsic.max_width != before.max_width);
}

/// Lays out as little as takes in a change of `start`. Answers the outermost element laid out, or null when the change
/// reaches the whole document, which is then left marked as stale.
element* lay_out_around(view::view& view, element& start) {
    // Runs keep the measures of the inline content, whose fonts and sizes may be other ones now.
    for (element* flow = &start; flow && flow->is_text_block(); flow = flow->parent)
        flow->as_text_block()->drop_lines();

    for (tool::handle<element> box = &start; box; box = reset_layout_upwards(view, box->parent)) {
        const intrinsic_sizes before = box->intrinsic;
        const bool is_unchanged = box->relayout_in_place(view);
        if ((is_unchanged || box != &start) && !is_resized_by_content(view, *box, before))
            return box->view() ? box.get() : nullptr;
        box->reset_layout_sizes();
    }
    return nullptr;
}

/// Answers the element whose subtree is now up to date, if that is known.
tool::handle<element> update(view::view& view, element& entry) {
    bool relayout = false;
    if (entry.has_flag(element_flags::restyle_only)) {
        // A change that leaves every box where it was, such as one of colour, is only painted anew.
        entry.set_flag(element_flags::restyle_only, false);
        forget_styles(entry);
        if (!restyle_moves_boxes(view, entry)) {
            view.refresh_element_area(entry);
            return &entry;
        }
        forget_measures_below(entry);
    } else {
        relayout = drop_stale_styles(view, entry);
    }
    const style_handle computed = &entry.computed_style(view);

    // One that has only just left the flow leaves a gap to close.
    if (computed->is_fully_anchored() && (entry.flow_position() || is_popup_positioned(entry))) {
        if (computed->is_shown()) {
            entry.relayout_in_place(view);
            entry.place_positioned(view);
        }
        view.refresh_element_area(entry);
        return {};
    }
    if (is_popup_positioned(entry) && entry.parent) {
        if (relayout)
            view.relayout_popup(entry);
        else
            entry.relayout_in_place(view);
        return {};
    }

    const tool::handle<element> start = &first_to_lay_out(view, entry, relayout);
    const tool::handle<element> root = lay_out_around(view, *start);
    if (root)
        view.refresh_element_area(*root);
    return root;
}

} // namespace

void update_list::schedule(view::view& view, element* stale, bool relayout) {
    if (empty())
        view.wake();
    request(view, stale, relayout);
}

void update_list::request(view::view& view, element* stale, bool relayout) {
    if (!stale || !stale->view())
        return;
    // The style may wait to be resolved already, and then is not forgotten again.
    stale->note_changer();
    view.note_resizer();

    relayout = relayout || stale->has_flag(element_flags::remeasure_pending);
    tool::handle<element> entry = stale;
    while (relayout && entry->parent && entry->computed_style(view).display == css::display::inline_)
        entry = entry->parent;

    entry->set_flag(element_flags::remeasure_pending, relayout);
    entry->set_flag(element_flags::restyle_only, !relayout);
    view.refresh_element_area(*entry);
    if (relayout)
        entry->drop_style(true);
    else
        forget_styles(*entry);

    if (is_popup_positioned(*entry)) {
        if (!entries_.contains(entry))
            entries_.push(entry);
        return;
    }
    if (is_covered(*entry)) {
        // The element around it may be laid out, and with it all that this change may have resized.
        if (!relayout)
            forget_measures_below(*entry);
        entry->set_flag(element_flags::restyle_only, false);
        return;
    }
    if (element* limit = relayout ? reset_layout_upwards(view, entry) : nullptr) {
        // All that lies inside the limit is measured anew with it.
        entry->set_flag(element_flags::remeasure_pending, limit == entry);
        entry = limit;
        entry->set_flag(element_flags::restyle_only, false);
        view.refresh_element_area(*entry);
    }
    places_[entry] = entries_.push(entry);
}

/// Whether the element or an ancestor is queued already.
bool update_list::is_covered(const element& stale) const {
    for (const element* node = &stale; node; node = node->parent) {
        if (places_.contains(node))
            return true;
    }
    return false;
}

/// The nearest element around the entry at `place` that was queued, or laid out, after it was queued.
element* update_list::superseding(int place) const {
    for (element* node = entries_[place]; node; node = node->parent) {
        if (const auto found = places_.find(node); found != places_.end() && found->second > place)
            return node;
    }
    return nullptr;
}

void update_list::flush(view::view& view) {
    if (empty() || flushing_)
        return;

    {
        flushing_ = true;
        const auto finish = [](update_list* list) {
            list->flushing_ = false;
            list->clear();
        };
        const std::unique_ptr<update_list, decltype(finish)> finisher(this);

        element_list roots; // `places_` must not name an element that is gone.
        for (int place = 0; place < entries_.size(); ++place) {
            const tool::handle<element> entry = entries_[place];
            if (entry->view() != &view)
                continue;
            if (element* around = superseding(place)) {
                // What waited for layout inside it is laid out with it.
                if (!entry->has_flag(element_flags::restyle_only) && around->has_flag(element_flags::restyle_only)) {
                    around->set_flag(element_flags::restyle_only, false);
                    forget_measures_below(*around);
                }
                entry->set_flag(element_flags::restyle_only, false);
                if (entry->has_flag(element_flags::remeasure_pending))
                    entry->drop_style(true);
                entry->set_flag(element_flags::remeasure_pending, false);
            } else if (const tool::handle<element> root = update(view, *entry); root && root != entry) {
                places_[root] = entries_.size();
                roots.push(root);
            }
        }
    }

    // What the last step queues stays for the next flush.
    view.finish_updates();
    if (!empty())
        view.wake();
}

void update_list::clear() {
    places_.clear();
    const element_list dropped = std::move(entries_);
}

void element::request_update(bool relayout) {
    if (view::view* view = this->view())
        view->updates.schedule(*view, this, relayout);
}

} // namespace dom

void view::view::relayout_popup(dom::element& popup) {
    popup.drop_style(true);
    dom::element* anchor = popup_anchor(popup);
    if (!anchor)
        anchor = popup.parent;
    if (!anchor)
        return;

    const gfx::rect area = screen_rect();
    const int top = anchor->position_in_view().y;
    const int above = top - area.top + 1;
    const int below = area.bottom - anchor->size.height - top + 1;
    popup.fit_to_box(*this, anchor->size, {area.width(), std::max(above, below)});
}
