/*
 * Divides a length along one axis among seven parts: what lies before a box, its two borders, its
 * two paddings, its content and what lies after it. `share_box` queues the parts as claims, lets
 * the distributor settle them and writes the edges back to the box; `share_margin_box` wraps it
 * with the box's own margins as the outer parts. `lead_of` and `trail_of` read the stored pixels,
 * so they reflect the latest sharing.
 */
#include "dom/layout/box_sharing.h"

#include "dom/layout/space_distributor.h"

namespace dom {
namespace {

/// The places of the seven items in the distributor.
enum item : std::size_t { before_box, first_border, first_padding, content_size, last_padding, last_border, after_box };

/// An edge that is a share starts from nothing, whatever an earlier sharing gave it.
spacing edge_claim(int pixels, const css::length& declared) {
    return {declared.is_share() ? 0 : pixels, declared.share_weight()};
}

} // namespace

box_shares share_box(view::view& view, element& box, const axis& along, int space, spacing before,
                     content_claim content, spacing after) {
    box_distributor items;
    const auto add = [&](spacing edge) { items.add(edge.pixels, 0, edge.share); };
    const auto add_border = [&](side which) { add(edge_claim(box.border[which], box.border_width(view, which))); };
    const auto add_padding = [&](side which) { add(edge_claim(box.padding[which], box.padding_length(view, which))); };
    // The order of these calls has to match `item`, since the sizes are read back by that index.
    add(before);
    add_border(along.first);
    add_padding(along.first);
    items.add(content.min, content.max, content.share);
    add_padding(along.last);
    add_border(along.last);
    add(after);
    items.distribute(space, share_mode::percentages);

    box.border[along.first] = items.size_at(first_border);
    box.padding[along.first] = items.size_at(first_padding);
    box.padding[along.last] = items.size_at(last_padding);
    box.border[along.last] = items.size_at(last_border);
    return {items.size_at(before_box), items.size_at(content_size), items.size_at(after_box), items.remaining(),
            items.share_total() > 0};
}

box_shares share_margin_box(view::view& view, element& box, const axis& along, int space, content_claim content) {
    const auto margin = [&](side which) { return edge_claim(box.margin[which], box.margin_length(view, which)); };
    const box_shares shares = share_box(view, box, along, space, margin(along.first), content, margin(along.last));
    box.margin[along.first] = shares.before;
    box.margin[along.last] = shares.after;
    return shares;
}

// Sums declared weights, not pixels, so an earlier sharing does not affect the result. Margins are
// left out.
int frame_weight(view::view& view, element& box, const axis& along) {
    int weight = 0;
    for (const side which : {along.first, along.last})
        weight += box.border_width(view, which).share_weight() + box.padding_length(view, which).share_weight();
    return weight;
}

int lead_of(const element& box, const axis& along) {
    return box.border[along.first] + box.padding[along.first] + std::min(box.margin[along.first], 0);
}

// With border 2, padding 5 and margin -4 this gives 2 + 5 + 4 = 11, where `lead_of` would give 3.
// A positive margin counts for nothing in either.
int trail_of(const element& box, const axis& along) {
    return box.border[along.last] + box.padding[along.last] - std::min(box.margin[along.last], 0);
}

} // namespace dom
