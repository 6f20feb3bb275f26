// Between the positions in a text block and the points that they stand at.

#include "dom/layout/float_context.h"
#include "dom/text/line_break_class.h"
#include "dom/text/run_lookup.h"
#include "gfx/graphics.h"

namespace dom {
namespace {

constexpr int caret_width = 2;

// In a right-to-left run the offsets grow leftwards: a run from 4 to 7 has its left end at 7 and
// its right end at 4.
bookmark left_end_of(const text_run& run) {
    return {run.holder(), run.rtl ? run.end() : run.start};
}

bookmark right_end_of(const text_run& run) {
    return {run.holder(), run.rtl ? run.start : run.end()};
}

const line_box* line_of_run(const text_block& flow, int index) {
    const std::span<const line_box> holding = lines_of_runs(flow, {index, index});
    return holding.empty() ? nullptr : &holding.front();
}

/// Moves one unit to the right (+1) or to the left (-1). False at the end of the runs.
bool step_through_runs(text_block& flow, bookmark& place, int direction) {
    // The end is not part of the run, so a position where two runs of one element meet belongs to
    // the later one.
    const auto holds = [](const text_run& run, const bookmark& position) {
        return run.holder() == position.element && position.offset >= run.start && position.offset < run.end();
    };
    // The unit met first on entering a run: its last one when the movement goes against the run's
    // direction, otherwise its first.
    const auto entry_of = [&](const text_run& run) {
        return bookmark{run.holder(), run.rtl == (direction > 0) ? run.end() - 1 : run.start};
    };
    // Reads the first and last run, so the flow must have runs; both callers check that.
    const bookmark left_end = left_end_of(flow.runs.front()), right_end = right_end_of(flow.runs.back());
    const bookmark limit = direction > 0 ? right_end : left_end;
    if (place == limit)
        return false;

    const auto found = std::ranges::find_if(flow.runs, [&](const text_run& run) { return holds(run, place); });
    // The place may lie in no run, as the outer end of a right-to-left run can. From the end
    // opposite to the movement the walk enters the outermost run; from anywhere else it jumps to
    // the limit.
    if (found == flow.runs.end()) {
        const bool leaves_other_end = place == (direction > 0 ? left_end : right_end);
        place = leaves_other_end ? entry_of(direction > 0 ? flow.runs.front() : flow.runs.back()) : limit;
        return true;
    }
    // Moving right lowers the offset in a right-to-left run.
    place.offset += found->rtl ? -direction : direction;
    // Leaving a run leads to its neighbour in the list, not to the next offset. With a
    // left-to-right run 0 to 3 followed by a right-to-left run 3 to 6, moving right from 2 gives
    // 5, then 4, then 3, which is the limit.
    if (!holds(*found, place)) {
        const auto next = found - flow.runs.begin() + direction;
        place = next >= 0 && next < std::ssize(flow.runs) ? entry_of(flow.runs[next]) : limit;
    }
    return true;
}

/// The columns of the unit at `offset`, counted from the run's left edge.
gfx::span unit_columns(view::view& view, const text_run& run, int offset) {
    gfx::graphics& surface = element_measure_graphics(view, *run.element);
    gfx::span columns;
    // Past the last unit there is nothing to measure, so the caret takes a narrow strip from that
    // unit's far edge.
    if (offset >= run.length) {
        const int edge = surface.char_x_range(run.text(), run.length - 1).last;
        columns = {edge, edge + caret_width};
    } else if (run.length == 1) {
        // A single unit takes the run's width as laid out, so a justified blank counts with its
        // stretched width, and one collapsed to nothing still has columns to show.
        columns = {0, std::max(run.width - 1, caret_width)};
    } else {
        columns = surface.char_x_range(run.text(), offset);
    }
    // Mirrored within the run, with the two edges swapped so that the first column stays the
    // smaller.
    return run.rtl ? gfx::span{run.width - columns.last, run.width - columns.first} : columns;
}

gfx::rect caret_in_flow(view::view& view, text_block& flow, const bookmark& place) {
    // Without text the caret is as tall as a line; with text but no lines yet, the flow's whole
    // size stands in.
    if (flow.text().empty())
        return gfx::rect(gfx::size{caret_width, flow.line_height});
    if (flow.lines.empty())
        return gfx::rect(flow.size);

    const run_position found = run_index_of(flow, place);
    const text_run run = flow.runs[found.run];
    const gfx::span rows = line_of_run(flow, found.run)->rows();
    // A child has two places, before and after it. After it, the box shrinks to the right edge.
    if (!run.is_text()) {
        gfx::rect box = run.element->content_box_in_parent();
        if (found.offset > 0)
            box.left = box.right;
        return box;
    }
    // The place belongs to another element than the run found for it, so the caret goes to the
    // run's right edge. That edge is taken as measured, not as trimmed or justified.
    if (run.element != place.element && found.offset > 0)
        return gfx::rect::from_spans({run.x + run.natural_width, run.x + run.natural_width}, rows);
    return gfx::rect::from_spans(unit_columns(view, run, found.offset), rows) + gfx::point{run.x, 0};
}

bookmark position_in_run(view::view& view, text_block& flow, const text_run& run, gfx::point point) {
    // A box finds the position within itself, in its own coordinates, so the result may lie
    // several blocks deep.
    if (run.kind == run_kind::box)
        return run.element->find_positioned_at(view, point - run.element->position);
    // Floating, positioned and popup children are represented by their placeholder's position.
    if (!run.is_text())
        return {run.holder(), run.start};

    const gfx::text_hit hit =
        element_measure_graphics(view, *run.element).char_at_x(run.text(), point.x - run.x, run.rtl);
    const bookmark place{run.element, run.start + std::clamp(hit.index, 0, run.units())};
    // A hit on the trailing side at the close of an inline element moves on to the next stop, or
    // to the flow's end if there is none. The flow's own closing place stays as it is.
    if (!hit.trailing || !place.is_closing() || run.element == &flow)
        return place;

    position_walker walker(flow, true);
    walker.set_position(place);
    return walker.next_stop() ? walker.position() : flow.end_bookmark();
}

/// The element that `scope` shows at a point of the flow's content. `shift` is how far the scope is moved.
element* element_at_point(view::view& view, text_block& flow, element& scope, gfx::point point, gfx::point shift) {
    // The runs are compared with the point as if the scope had not been moved, while children are
    // still tested with the point as given.
    const gfx::point unmoved = point - shift;
    const line_box* line = line_below(flow, unmoved.y);
    // The line starts further down, so the point is above it and hits no text.
    if (!line || unmoved.y < line->y)
        return nullptr;

    for (int i = line->first_run; i <= line->last_run; ++i) {
        const text_run run = flow.runs[i];
        // The columns include the edges of inline elements that open or close at the run, so their
        // borders can be hit too.
        if (!run.columns().contains(unmoved.x) || !is_in_layer_of(scope, *run.element) ||
            !run.element->is_chain_visible())
            continue;
        element* hit = run.is_text() ? run.element : run.element->hit_test(view, point);
        // A child that declines the point leaves the hit to the scope in whose line it stands.
        return hit ? hit : &scope;
    }
    return nullptr;
}

} // namespace

// First means leftmost: if the first run is right-to-left, this is its end offset.
bool text_block::to_first_position(bookmark& place) {
    place = runs.empty() ? bookmark{this, 0} : left_end_of(runs.front());
    return true;
}

bool text_block::to_last_position(bookmark& place) {
    place = runs.empty() ? end_bookmark() : right_end_of(runs.back());
    return true;
}

// Forward is to the right on the screen. An inline element steps through the runs of its flow, and
// a flow without runs falls back to the plain element's way.
bool text_block::step_forward(bookmark& place) {
    text_block& flow = flow_block();
    return flow.runs.empty() ? element::step_forward(place) : step_through_runs(flow, place, +1);
}

bool text_block::step_back(bookmark& place) {
    text_block& flow = flow_block();
    return flow.runs.empty() ? element::step_back(place) : step_through_runs(flow, place, -1);
}

// The position is checked before the character is read. In a right-to-left style every character
// counts, Latin letters and digits included.
bool text_block::is_rtl_char(int offset) {
    return is_char_position(offset) &&
           (view::line_break_class(char_at(offset)) == view::break_class::right_to_left || computed_style().is_rtl());
}

std::optional<bookmark_range> text_block::run_range_at(int offset) {
    text_block& flow = flow_block();
    if (flow.runs.empty())
        return {};
    const text_run& run = flow.runs[run_index_of(flow, {this, offset}).run];
    // The ends are in visual order, so for a right-to-left run the first has the larger offset.
    return bookmark_range{left_end_of(run), right_end_of(run)};
}

gfx::rect text_block::line_rect_at(const bookmark& place) {
    text_block& flow = flow_block();
    const gfx::point origin = flow.position_in_document();
    const line_box* line = flow.lines.empty() ? nullptr : line_of_run(flow, run_index_of(flow, place).run);
    // Covers the flow's full width, however short the line, and its full height when there are no
    // lines.
    return gfx::rect::from_spans({0, flow.size.width - 1}, line ? line->rows() : gfx::span{0, flow.size.height - 1}) +
           origin;
}

gfx::rect text_block::caret_rect(view::view& view, const bookmark& place) {
    text_block& flow = flow_block();
    return caret_in_flow(view, flow, place) - text_origin(*this, flow);
}

// One rectangle around all the pieces: an element that starts near the right end of one line and
// ends near the left of the next gets a box spanning both lines.
gfx::rect text_block::bounds_in_flow(text_block& flow) {
    gfx::rect bounds;
    for (const line_box& line : lines_of_runs(flow, flowed_runs)) {
        for (int i = line.first_run; i <= line.last_run; ++i) {
            if (flow.runs[i].element->is_descendant_of(this, true))
                bounds |= gfx::rect::from_spans(flow.runs[i].columns(), line.rows());
        }
    }
    // No runs of its own in the flow, or only empty ones, leave the element's own box as the
    // answer.
    return bounds.empty() ? content_box_in_parent() : bounds + inline_offset(this, flow);
}

gfx::rect text_block::runs_bounds() {
    text_block& flow = flow_block();
    return &flow == this ? content_box_in_parent() : bounds_in_flow(flow) + flow.position;
}

gfx::rect text_block::content_box_in_document() {
    text_block& flow = flow_block();
    return &flow == this ? element::content_box_in_document() : bounds_in_flow(flow) + flow.position_in_document();
}

bookmark text_block::find_positioned_at(view::view& view, gfx::point point) {
    // Adds the origin that `caret_rect` subtracts, since the point goes from this element to the
    // flow.
    if (text_block& flow = flow_block(); &flow != this)
        return flow.find_positioned_at(view, point + text_origin(*this, flow));
    if (lines.empty())
        return runs.empty() ? bookmark{this, 0} : end_bookmark();

    const line_box* below = line_below(*this, point.y);
    // A point under the last line counts as in that line. The line and the run are copies, which
    // would outlast a change to the lists.
    const line_box line = below ? *below : lines.back();
    const bool is_before_line = point.x < runs[line.first_run].x;
    for (int i = line.first_run; i <= line.last_run && !is_before_line; ++i) {
        // Takes the first run that ends right of the point, so a point in a gap goes to the run
        // after it.
        if (const text_run run = runs[i]; point.x < run.x + run.width)
            return position_in_run(view, *this, run, point);
    }

    // The position after the last unit of a line that wraps would be the start of the next one.
    const text_run& outermost = runs[is_before_line ? line.first_run : line.last_run];
    bookmark place = is_before_line ? left_end_of(outermost) : right_end_of(outermost);
    // If a wrapped line ends with units 0 to 5, the place 5 becomes 4. The last line keeps its
    // end, as no line follows it.
    if (place.offset == outermost.end() && line.last_run != lines.back().last_run)
        --place.offset;
    return place;
}

element* text_block::hit_test(view::view& view, gfx::point point) {
    text_block& flow = flow_block();
    const bool is_flow = &flow == this;
    // An inline element has no single box to test; its runs decide, so it passes here.
    const bool is_inside = !is_flow || hit_test_self(view, point);
    if (!is_inside && computed_style(view).clips())
        return nullptr;

    const gfx::point own = point - position - relative_offset();
    out_of_flow_list* const positioned = out_of_flow_if_any();
    // Tried in the reverse of painting order: positioned children above the text come first, then
    // floats, then the text, and finally the block itself. They are also tried when the point is
    // outside a block that does not clip, since they may stick out of it.
    if (element* hit =
            positioned ? positioned->hit_test(view, own, point, *this, out_of_flow_list::layer::above) : nullptr)
        return hit;
    if (!is_flow)
        return element_at_point(view, flow, *this, point, inline_offset(this, flow));
    if (!is_inside)
        return nullptr;

    element* hit = floats() ? floats()->hit_test(view, own) : nullptr;
    if (!hit)
        hit = element_at_point(view, flow, *this, own, {});
    return hit ? hit : this;
}

} // namespace dom
