/*
 * Turns bookmarks, run indexes and pixel rows into the runs and lines of a laid-out block, and
 * tells which layer an inline element belongs to. `locate_position` resolves a bookmark and calls
 * itself to step into an inline child or back to the end of one; `run_index_of` adds a fallback
 * for places that it does not find. The two line searches are binary, so they need the lines from
 * top to bottom with ascending run indexes.
 */
#include "dom/text/run_lookup.h"

namespace dom {

std::optional<run_position> locate_position(text_block& flow, const bookmark& place) {
    if (!place)
        return {};
    if (element* child = place.element->child_at_position(place.offset); child && child->is_inline()) {
        if (const std::optional<run_position> inside = locate_position(flow, {child, 0}))
            return inside;
    }

    std::optional<run_position> at_end;
    for (int i = 0; i < std::ssize(flow.runs); ++i) {
        const text_run& run = flow.runs[i];
        if (run.holder() == place.element && place.offset >= run.start && place.offset < run.end())
            return run_position{i, place.offset - run.start};
        // An end is only remembered, since a later run may start at the same offset: with runs
        // over 0 to 3 and 3 to 5, offset 3 is the start of the second.
        if (run.holder() == place.element && place.offset == run.end())
            at_end = {i, run.units()};
        else if (!run.is_text() && place.element->is_descendant_of(run.element, true))
            return run_position{i, 0};
    }
    if (at_end)
        return at_end;

    // After an inline element is the same place as its end.
    element* previous = place.element->child_at_position(place.offset - 1);
    return previous && previous->is_inline() ? locate_position(flow, previous->end_bookmark()) : std::nullopt;
}

run_position run_index_of(text_block& flow, const bookmark& place) {
    const std::optional<run_position> found = locate_position(flow, place);
    return found.value_or(run_position{static_cast<int>(flow.runs.size()) - 1, flow.runs.back().units()});
}

std::span<const line_box> lines_of_runs(const text_block& flow, gfx::span indexes) {
    if (indexes.empty())
        return {};
    // With lines over runs 0-4, 5-9 and 10-12, indexes 4 to 5 give the first two lines.
    const auto first = std::ranges::lower_bound(flow.lines, indexes.first, {}, &line_box::last_run);
    return {first, std::ranges::upper_bound(first, flow.lines.end(), indexes.last, {}, &line_box::first_run)};
}

const line_box* line_below(const text_block& flow, int y) {
    const auto ends_above = [&](const line_box& line) { return line.rows().last < y; };
    const auto found = std::ranges::partition_point(flow.lines, ends_above);
    return found == flow.lines.end() ? nullptr : &*found;
}

bool is_in_layer_of(const element& scope, element& inner) {
    element* node = &inner;
    while (node && node != &scope && node->computed_style().position != css::position::relative)
        node = node->parent;
    return node == &scope;
}

} // namespace dom
