/*
 * Keeps the positioned elements that one container places, draws and hit-tests apart from the
 * normal flow. An element's listed_in() names the list that holds it, and insert, remove and clear
 * keep that pointer and the entries in step. Sorting is put off until the entries are next asked
 * for. The operations work on the copy that current_entries() returns after it has resolved styles
 * and dropped entries that no longer belong, so the list may change while they run.
 */
#include "dom/layout/out_of_flow_list.h"

#include "dom/element.h"
#include "gfx/graphics.h"
#include "view/view.h"

#include <ranges>

namespace dom {
namespace {

// Such entries do not move with scrolled content, so they need their own coordinates and do not
// add to the extent.
bool stays_put(element& entry) {
    return entry.is_popup() || entry.computed_style().position == css::position::fixed;
}

out_of_flow_list::layer layer_of(element& entry) {
    return entry.z_index() < 0 ? out_of_flow_list::layer::below : out_of_flow_list::layer::above;
}

/// Where the entry's content starts, counted from the start of the scrolled content of `root`.
gfx::point place_in(element& root, element& entry) {
    // Adding the scroll position cancels the scrolling: with the root at 100 and scrolled by 30,
    // an entry seen at 150 is at 80 in the content, less the origin of the scroll area.
    if (stays_put(entry))
        return entry.position_in_view() - root.position_in_view() + root.scroll_position() -
               root.scroll_area_rect().origin();
    return entry.is_out_of_flow() ? entry.position : entry.content_box_in_placement(&root).origin();
}

/// The point in the coordinates that the entry's position counts in; nothing where `root` does not show the entry.
std::optional<gfx::point> point_for(view::view& view, element& root, element& entry, gfx::point in_content,
                                    gfx::point in_window) {
    // Only the view's root element answers for popups, and only the document for fixed entries;
    // under another root they cannot be hit.
    if (entry.is_popup())
        return &root == view.root_element() ? std::optional(in_window + root.position_in_view()) : std::nullopt;
    if (stays_put(entry))
        return &root == entry.document() ? std::optional(in_window) : std::nullopt;
    if (entry.is_out_of_flow())
        return in_content;
    const gfx::point place = place_in(root, entry);
    // An entry still in flow has its own position and relative offset in other coordinates than
    // the root's content. A point 10 past its place becomes 10 past that position and offset.
    return in_content - place + entry.position + entry.relative_offset();
}

} // namespace

out_of_flow_list::~out_of_flow_list() {
    clear();
}

void out_of_flow_list::enlist(element& box) {
    // Reads the style as held, without resolving it. A box that is no longer positioned, or has no
    // other element as its container, leaves its list.
    element* const container = box.held_style().is_positioned() ? box.containing_block() : nullptr;
    if (container && container != &box)
        container->own_out_of_flow().insert(box);
    else if (box.listed_in())
        box.listed_in()->remove(box);
}

void out_of_flow_list::insert(element& box) {
    // Even an entry that stays may have another z-index now, or another place in the document.
    sorted_ = false;
    if (box.listed_in() == this)
        return;
    // The element enters this list before it leaves the old one, so a list holds it throughout.
    // The pointer is set last: remove() does nothing once it names another list, and clears it on
    // success.
    entries_.push(&box);
    if (box.listed_in())
        box.listed_in()->remove(box);
    box.set_listed_in(this);
}

void out_of_flow_list::remove(element& box) {
    if (box.listed_in() != this)
        return;
    // The box is not touched after its entry is gone, since the list may hold the last handle to
    // it.
    box.set_listed_in(nullptr);
    entries_.remove_item(&box);
}

void out_of_flow_list::clear() {
    // The list is emptied before the pointers are cleared. The destructor relies on this to leave
    // no element pointing at a list that is gone.
    for (const auto& entry : std::exchange(entries_, {}))
        entry->set_listed_in(nullptr);
}

void out_of_flow_list::sort() {
    using stacking_key = std::pair<int, std::vector<int>>;
    // Keys are worked out once per entry, not at each comparison. Equal z-indexes fall back to
    // document order: path {0, 2} comes before {1}, and a parent before its children. An unset
    // z-index counts as 0.
    std::vector<std::pair<stacking_key, tool::handle<element>>> keyed;
    keyed.reserve(entries_.size());
    for (const auto& entry : entries_) {
        const int declared = entry->held_style().z_index;
        keyed.emplace_back(stacking_key{declared == css::int_unset ? 0 : declared, entry->index_path()}, entry);
    }
    std::ranges::sort(keyed, {}, [](const auto& each) -> const stacking_key& { return each.first; });
    std::ranges::move(keyed | std::views::values, entries_.begin());
    sorted_ = true;
}

element_list out_of_flow_list::current_entries(const element* owner) {
    if (entries_.empty())
        return {};

    // Resolving a style may move its element to another list.
    const element_list before = entries_;
    // Goes through a copy, because a move to another list changes entries_ under the loop. Sorting
    // has to wait until after this, as new styles may bring new z-indexes.
    for (const auto& entry : before)
        entry->computed_style();
    entries_.remove_if([&](element* entry) {
        // Without an owner, it is enough that the entry is still in a document.
        const bool is_inside = owner ? entry->is_descendant_of(owner, false) : entry->document() != nullptr;
        if (!is_inside || !entry->held_style().is_positioned())
            entry->set_listed_in(nullptr);
        return !entry->listed_in();
    });
    if (!sorted_)
        sort();
    return entries_;
}

void out_of_flow_list::place_entries(view::view& view, element& owner) {
    for (const auto& entry : current_entries(&owner)) {
        // An entry that the flow has given no position yet is passed over.
        if (entry->is_out_of_flow() && entry->flow_position() && entry->layout_display(view) != css::display::none)
            entry->place_positioned(view);
    }
}

void out_of_flow_list::reset_styles(view::view& view) {
    for (const auto& entry : current_entries(nullptr)) {
        if (layer_of(*entry) == layer::above && entry->is_chain_visible())
            view.refresh_element_area(*entry);
    }
}

gfx::rect out_of_flow_list::extent(view::view&, element& owner) {
    // Starts from the owner's own content, so entries can only enlarge the area.
    gfx::rect area(owner.intrinsic_size());
    for (const auto& entry : current_entries(&owner)) {
        if (entry->is_chain_visible() && !stays_put(*entry))
            area = reaching(area, entry->border_box() + place_in(owner, *entry));
    }
    return area;
}

bool out_of_flow_list::has_fixed() {
    return std::ranges::any_of(current_entries(nullptr), [](element* entry) { return stays_put(*entry); });
}

void out_of_flow_list::draw(gfx::graphics& surface, view::view& view, gfx::point origin, element& root, layer which) {
    for (const auto& entry : current_entries(&root)) {
        // The list is checked again for each entry, because drawing an earlier one may have moved
        // or detached it since the copy was taken.
        if (entry->listed_in() != this || !entry->parent || layer_of(*entry) != which || !entry->is_chain_visible())
            continue;
        // A shown popup has a window of its own.
        const bool is_shown_popup = entry->has_state(element_state::popup);
        if (is_shown_popup && !surface.is_layered())
            continue;

        const gfx::point place = origin + place_in(root, *entry);
        entry->draw(surface, view, place);
        if (which == layer::below || (entry->is_popup() && !is_shown_popup))
            continue;
        entry->draw_outline(surface, view, place);
        // An entry that clips has painted these with its content.
        if (!entry->computed_style(view).clips())
            entry->draw_descendant_outlines(surface, view, entry->to_scroll_coordinates(place));
    }
}

element* out_of_flow_list::hit_test(view::view& view, gfx::point in_content, gfx::point in_window, element& root,
                                    layer which) {
    const element_list entries = current_entries(&root);
    // Runs against the drawing order, so that the entry painted last is hit first. A drag source
    // is skipped, which lets the pointer find what lies beneath it.
    for (const auto& entry : entries | std::views::reverse) {
        if (layer_of(*entry) != which || entry->has_state(element_state::drag_source) || !entry->is_chain_visible())
            continue;
        const auto point = point_for(view, root, *entry, in_content, in_window);
        if (element* hit = point ? entry->hit_test(view, *point) : nullptr)
            return hit;
    }
    return nullptr;
}

} // namespace dom
