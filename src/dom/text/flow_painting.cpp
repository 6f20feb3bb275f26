// Painting the lines of a text block.

#include "css/values/url_attribute.h"
#include "dom/child_walks.h"
#include "dom/layout/float_context.h"
#include "dom/text/inline_boxes.h"
#include "dom/text/line_break_class.h"
#include "dom/text/run_lookup.h"
#include "dom/text/segments.h"
#include "dom/text/text_painter.h"
#include "dom/text_selection.h"
#include "gfx/graphics.h"
#include "view/view.h"

namespace dom {
namespace {

using overlap = text_selection::overlap;

constexpr int empty_selection_width = 2;

bool is_white_space(wchar_t unit) {
    using enum view::break_class;
    const view::break_class kind = view::line_break_class(unit);
    return kind == space || kind == carriage_return || kind == line_feed;
}

/// An anonymous text block goes by the element that it was made for.
bool has_text_overflow(view::view& view, element& flow) {
    // The parent is asked only if the anonymous block has no mode of its own; a mode that is set
    // wins, even if it is not ellipsis.
    css::text_overflow mode = flow.computed_style(view).text_overflow;
    if (!css::is_set(mode) && flow.tag == html::tag::text && flow.parent)
        mode = flow.parent->computed_style(view).text_overflow;
    return mode == css::text_overflow::ellipsis;
}

/// Paints one layer of a flow: the block's own, or that of a relatively positioned inline element in it.
class flow_painter {
public:
    /// `origin` is where the flow's runs count from on the surface.
    flow_painter(gfx::graphics& surface, view::view& view, text_block& flow, text_block& scope, gfx::point origin)
        : surface_(surface), view_(view), flow_(flow), scope_(scope), origin_(origin) {}

    void draw() {
        // Must come before the empty case, whose highlight takes its height from the metrics of
        // the selected font.
        surface_.select_font(flow_.font(view_));
        const overlap selected = view_.selection ? view_.selection->contains_element(flow_) : overlap::none;
        if (flow_.runs.empty()) {
            // An empty block has no text to highlight, so a narrow bar marks it, but not when the
            // selection both starts and ends inside it.
            if (selected != overlap::none && selected != overlap::lies_in)
                selection_text_painter::highlight_box(
                    surface_, {origin_, {empty_selection_width, surface_.text_metrics().height}});
            return;
        }

        painter_ = make_painter(selected);
        inline_box_painter(surface_, view_, flow_, origin_).draw_backgrounds(scope_);
        // Clip and revision are taken before the first line: lines_to_walk reads the one,
        // is_current compares with the other.
        visible_ = surface_.clip_box();
        revision_ = flow_.flow_revision();
        const std::span<const line_box> lines = lines_to_walk();
        // The span looks into the flow's own lines, which an edit may replace. So the revision is
        // checked before each access, and the line is copied, because draw_line still uses it
        // after painting a child.
        for (std::size_t i = 0; is_current() && i < lines.size(); ++i)
            draw_line(line_box(lines[i]));
    }

private:
    /// Painting a child runs its behaviours, which may edit the text.
    bool is_current() const { return flow_.flow_revision() == revision_; }

    // A selection takes precedence over the ellipsis, so text that is partly selected is painted
    // without one.
    std::unique_ptr<text_painter> make_painter(overlap selected) {
        if (selected != overlap::none) {
            // These bounds cover the whole flow; an end that lies in it replaces its bound. A
            // selection that starts here and ends further on keeps INT_MAX and so runs to the last
            // run.
            selection_text_painter::position start{0, 0}, end{INT_MAX, 0};
            if (selected == overlap::starts_in || selected == overlap::lies_in)
                start = logical_position(view_.selection->start());
            if (selected == overlap::ends_in || selected == overlap::lies_in)
                end = logical_position(view_.selection->end());
            return std::make_unique<selection_text_painter>(start, end);
        }

        const style_handle computed = &flow_.computed_style(view_);
        const css::white_space mode = computed->white_space;
        if ((mode == css::white_space::nowrap || mode == css::white_space::pre) && has_text_overflow(view_, flow_))
            return std::make_unique<ellipsis_text_painter>(surface_, shown_columns(), computed->is_rtl());
        return std::make_unique<text_painter>();
    }

    selection_text_painter::position logical_position(const bookmark& place) const {
        const run_position found = run_index_of(flow_, place);
        // Positions are compared by the run's `order`, not by its index in `runs`.
        return {flow_.runs[found.run].order, found.offset};
    }

    /// The lines that may show. Without boxes, which may paint beyond their line, these are the lines whose text
    /// reaches the clip with the margin that `draw_line` gives it, which is never more than the tallest line.
    std::span<const line_box> lines_to_walk() const {
        const std::span<const line_box> all = flow_.lines;
        if (flow_.has_box_runs)
            return all;
        const int reach = flow_.tallest_line;
        // Both searches need the lines sorted from top to bottom. With a clip from 100 to 199 and
        // a tallest line of 20, lines ending above 80 are skipped and the walk stops at the first
        // that starts below 219.
        const auto first = std::ranges::partition_point(
            all, [&](const line_box& line) { return origin_.y + line.y + line.height - 1 < visible_.top - reach; });
        const auto end = std::ranges::partition_point(
            first, all.end(), [&](const line_box& line) { return origin_.y + line.y <= visible_.bottom + reach; });
        return {first, end};
    }

    /// The block's columns on the surface, as far as the nearest element that clips lets them show.
    gfx::span shown_columns() const {
        gfx::rect shown(origin_, flow_.size);
        element* clipping = &flow_;
        // The search starts at the flow itself. Values up to `visible` do not clip; if no ancestor
        // does either, the flow's full width counts.
        while (clipping && clipping->computed_style(view_).overflow_x <= css::overflow::visible)
            clipping = clipping->parent;
        if (clipping) {
            shown &= clipping->scrollbar_client_rect(view_) +
                     (origin_ + clipping->position_in_document() - flow_.position_in_document());
        }
        return shown.columns();
    }

    void draw_line(const line_box& line) {
        const gfx::span rows{origin_.y + line.y, origin_.y + line.y + line.height - 1};
        if (lies_off_page(surface_, rows))
            return;

        // Glyphs and their decorations reach a little beyond their line; what a child holds may lie anywhere.
        const bool shows_text = visible_.rows().overlaps({rows.first - line.height, rows.last + line.height});
        // The painter gets the line's runs as a half-open range, hence the + 1 after the last. It
        // must know the line before draw_run is called for any of them.
        if (shows_text)
            painter_->begin_line({&flow_.runs[line.first_run], &flow_.runs[line.last_run] + 1}, origin_.x);
        for (int i = line.first_run; is_current() && i <= line.last_run; ++i) {
            // A copy, since drawing a box may edit the flow and move its runs; is_current then
            // ends the loop before the next access.
            const text_run run = flow_.runs[i];
            // A box is considered even where the line's text is out of sight, because its content
            // may reach into the clip.
            const bool is_wanted = run.is_text() ? shows_text : run.kind == run_kind::box;
            if (!is_wanted || !is_in_layer_of(scope_, *run.element) || !run.element->is_visible_in(view_))
                continue;
            // A run that begins with a soft hyphen shows only at the end of its line, where the
            // word is broken.
            if (!run.is_text())
                draw_box(*run.element);
            else if (i == line.last_run || !run.text().starts_with(soft_hyphen))
                draw_text(run, i - line.first_run, line);
        }
    }

    void draw_box(element& box) {
        // Drawing may remove the box from the document, so it is held until this returns.
        const tool::handle<element> held = &box;
        const gfx::point place = origin_ + box.position - inline_offset(&scope_, flow_);
        // Content that is not clipped may lie outside the ink box, so such a box is drawn without
        // the overlap test.
        const bool may_overflow = !box.computed_style(view_).clips() && (!box.children.empty() || box.is_text_block());
        if (box.display() != css::display::none && (may_overflow || visible_.overlaps(box.ink_box() + place)))
            box.draw(surface_, view_, place);
        // The child may have selected another font or colour, so the next text run has to set both
        // again.
        font_owner_ = nullptr;
    }

    void draw_text(const text_run& run, int place, const line_box& line) {
        element& owner = *run.element;
        // Neighbouring runs of one element share its font and colour, so these are set only when
        // the owner changes.
        if (std::exchange(font_owner_, &owner) != &owner) {
            surface_.select_font(owner.font(view_));
            surface_.set_text_color(owner.computed_style(view_).color);
        }

        std::wstring_view text = run.text();
        // Tabs and line ends would otherwise be handed on as characters to draw. The count stays
        // the same, so offsets into the run still fit, and the member keeps the text alive for the
        // view.
        if (std::ranges::all_of(text, is_white_space))
            text = spaces_.assign(text.size(), L' ');
        const gfx::font_metrics font = surface_.text_metrics();
        // The flow's own text is placed by its font. An inline element goes by its own baseline
        // and outer height, which need not match the font's.
        const bool is_own = &owner == &flow_;
        const int ascent = is_own ? font.ascent : owner.baseline(view_);
        const int height = is_own ? font.height : owner.outer_height(view_);
        const int top = origin_.y + line.y + top_in_line(owner, line, ascent, height);

        gfx::span columns{origin_.x + run.x, origin_.x + run.x + run.width - 1};
        // When the painter answers false, the run gets neither decorations nor a link area.
        if (!painter_->draw_run(surface_, run, place, text, columns, top + ascent))
            return;
        draw_decorations(owner, columns, origin_.y + line.y + line.baseline);
        if (surface_.is_printer() && owner.has_state(element_state::link))
            report_link(owner, gfx::rect::from_spans(columns, {top, top + height - 1}));
    }

    int top_in_line(element& owner, const line_box& line, int ascent, int height) const {
        // Text of the flow itself has no alignment within the line and sits on the baseline.
        // There, a baseline at 16 and an ascent of 12 put the top at 4; at the bottom, a height of
        // 14 in a line of 20 gives 6.
        const auto alignment = &owner == &flow_ ? css::alignment::unset : owner.computed_style(view_).vertical_align;
        switch (alignment) {
        case css::alignment::top: return 0;
        case css::alignment::bottom: return line.height - height;
        default: return line.baseline + owner.baseline_shift(view_) - ascent;
        }
    }

    void draw_decorations(element& owner, gfx::span columns, int baseline) {
        // Decorations of the ancestors run through the text too, so this climbs from the owner up
        // to and including the flow.
        for (element* node = &owner; node; node = node == &flow_ ? nullptr : node->parent) {
            const style& computed = node->computed_style(view_);
            if (computed.text_decoration <= css::text_decoration::none)
                continue;
            // An ancestor's line is drawn with that ancestor's font selected. Clearing the owner
            // makes the next run select its own again.
            if (node != font_owner_) {
                surface_.select_font(node->font(view_));
                font_owner_ = nullptr;
            }
            draw_text_decorations(surface_, columns, baseline, computed);
        }
    }

    void report_link(element& link, const gfx::rect& area) const {
        if (const view::document* document = flow_.document())
            surface_.host_hook(area,
                               css::resolve_url_attribute(link.attributes, document->location.text, html::attr::href));
    }

    gfx::graphics& surface_;
    view::view& view_;
    text_block& flow_;
    text_block& scope_;
    gfx::point origin_;
    gfx::rect visible_;
    unsigned revision_ = 0;
    std::unique_ptr<text_painter> painter_;
    const element* font_owner_ = nullptr; ///< Whose font and colour the surface has.
    std::wstring spaces_;
};

} // namespace

void text_block::draw(gfx::graphics& surface, view::view& view, gfx::point origin) {
    // An inline block of text skips element::draw; flow_painter has inline_box_painter draw the
    // backgrounds that belong to it.
    if (layout_display(view) == css::display::inline_)
        draw_content(surface, view, origin);
    else
        element::draw(surface, view, origin);
}

void text_block::draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) {
    // The lines belong to the flow block, which may be another element than this one. Then this
    // one is the scope, and only runs in its layer are painted.
    text_block& flow = flow_block();
    const auto self = keep_alive(*this), held_flow = keep_alive(flow);
    // `origin` is where this element's content starts; runs count from the flow's own start, so
    // the distance between the two is taken off.
    const gfx::point flow_origin = origin - text_origin(*this, flow);

    std::optional<gfx::scoped_clip> clip;
    if (flow.computed_style(view).clips())
        clip.emplace(surface, gfx::rect(flow_origin - inline_offset(this, flow), flow.size));
    // Order makes the stacking: the lower positioned layer, the lines, the floats, then the upper
    // layer.
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, origin, *this, out_of_flow_list::layer::below);
    flow_painter(surface, view, flow, *this, flow_origin).draw();
    if (floats())
        floats()->draw(surface, view, origin);
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, origin, *this, out_of_flow_list::layer::above);
}

void text_block::draw_outline(gfx::graphics& surface, view::view& view, gfx::point origin, bool around_content) {
    text_block& flow = flow_block();
    inline_box_painter(surface, view, flow, origin - text_origin(*this, flow)).draw_outlines(*this);
    // An inline element's outline follows its pieces on the lines, drawn above; only a block that
    // is its own flow has a box to outline as well.
    if (&flow == this)
        element::draw_outline(surface, view, origin, around_content);
}

} // namespace dom
