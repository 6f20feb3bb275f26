#include "dom/text/run_building.h"

#include "dom/text/line_break_class.h"
#include "dom/text/segments.h"
#include "gfx/graphics.h"

namespace dom {
namespace {

constexpr std::size_t max_flowed_units = 0x0FFFFFFF;

/// The fixed spaces, in eighteenths of the line height.
constexpr int space_divisions = 18;
constexpr std::pair<wchar_t, int> fixed_spaces[] = {{0x2004, 5}, {0x2005, 4}, {0x2006, 3}, {0x2009, 1}};

run_kind kind_of_child(view::view& view, element& child) {
    const style& computed = child.computed_style(view);
    if (computed.is_out_of_flow())
        return run_kind::positioned;
    if (computed.position == css::position::popup)
        return run_kind::popup;
    return computed.is_floating() ? run_kind::floating : run_kind::box;
}

class run_builder {
public:
    run_builder(view::view& view, int line_height) : view_(view), line_height_(line_height) {}

    run_list runs;

    void add_content(element& holder) {
        // Resolving a child's style may change the text, so it is read anew at every step.
        const auto units = [&] { return std::wstring_view(holder.text()).substr(0, max_flowed_units); };
        int next_child = 0;
        for (int position = units().starts_with(L'\n') ? 1 : 0; position < std::ssize(units());) {
            if (!is_placeholder(units()[position])) {
                position = add_text(holder, units(), position);
                continue;
            }
            if (const tool::handle<element> child = holder.child_at(next_child++))
                add_child(*child, position);
            ++position;
        }
    }

private:
    /// Takes the segments up to the next placeholder, and answers its position.
    int add_text(element& holder, std::wstring_view units, int position) {
        gfx::graphics& surface = element_measure_graphics(view_, holder);
        const bool keeps_blanks = holder.preserves_white_space();
        while (position < std::ssize(units) && !is_placeholder(units[position])) {
            const int length = segment_length(units.substr(position));
            const std::wstring_view segment = units.substr(position, length);
            runs.push_back(text_run{.element = &holder,
                                    .start = position,
                                    .length = static_cast<unsigned>(length),
                                    .rtl = is_rtl_segment(segment),
                                    .natural_width = width_of(surface, segment, keeps_blanks),
                                    .order = static_cast<int>(runs.size())});
            position += length;
        }
        return position;
    }

    void add_child(element& child, int position) {
        // A shown popup is laid out in its own window.
        if (child.is_collapsed_in(view_) || child.has_state(element_state::popup))
            return;
        if (child.is_inline())
            return add_content(child);
        runs.push_back(text_run{.element = &child,
                                .start = position,
                                .length = 1,
                                .kind = kind_of_child(view_, child),
                                .order = static_cast<int>(runs.size())});
    }

    int width_of(gfx::graphics& surface, std::wstring_view segment, bool keeps_blanks) const {
        const wchar_t first = segment.front();
        if (segment.size() == 1 && view::line_break_class(first) == view::break_class::breaking_space) {
            const auto* space = std::ranges::find(fixed_spaces, first, &std::pair<wchar_t, int>::first);
            return space == std::end(fixed_spaces) ? 0 : line_height_ * space->second / space_divisions;
        }
        if (first == L'\r' || first == soft_hyphen)
            return 0;
        const bool is_blank = std::ranges::all_of(segment, [](wchar_t unit) { return unit <= L' '; });
        return surface.text_width(first == L'\n' || (is_blank && !keeps_blanks) ? L" " : segment);
    }

    view::view& view_;
    int line_height_;
};

/// The least and the most room that a child asks for, where percentages count as nothing. Its edges stay as they are.
std::pair<int, int> outer_widths_of(view::view& view, element& child, bool is_floating) {
    const auto used = std::tuple(child.margin, child.border, child.padding);
    child.compute_box_edges(view, {});
    const int least = child.outer_min_width(view);
    const int most = is_floating ? child.outer_preferred_width(view) : least;
    std::tie(child.margin, child.border, child.padding) = used;
    return {least, most};
}

} // namespace

run_list build_runs(view::view& view, text_block& block) {
    run_builder builder(view, block.line_height);
    builder.add_content(block);
    // A block keeps its runs for as long as it is shown, and a text has a run for each word and each blank.
    builder.runs.shrink_to_fit();
    return std::move(builder.runs);
}

void measure_intrinsic_widths(view::view& view, text_block& block, std::span<const text_run> runs) {
    // As the lines do, blanks that open a line take no room, and a space that ends one is trimmed.
    const bool collapses_blanks = !block.preserves_white_space();
    const auto trailing_space = [&](const text_run& run) {
        return run.text().ends_with(L' ') ? element_measure_graphics(view, *run.element).text_width(L" ") : 0;
    };
    int widest_word = 0, widest_line = 0, word = 0, line = 0, trimmed = 0;
    bool break_before = true, at_line_start = collapses_blanks;
    wrap_test wraps(view, block);
    for (const text_run& run : runs) {
        if (run.kind == run_kind::floating) {
            const auto [least, most] = outer_widths_of(view, *run.element, true);
            widest_word = std::max(widest_word, least);
            widest_line += most;
        } else if (run.text().starts_with(L'\r')) {
            widest_line = std::max(widest_line, line - trimmed);
            line = word = trimmed = 0;
            at_line_start = collapses_blanks;
        } else if (run.kind != run_kind::positioned && run.kind != run_kind::popup) {
            at_line_start = at_line_start && run.opens_with_blank();
            const int width = at_line_start               ? 0
                              : run.kind == run_kind::box ? outer_widths_of(view, *run.element, false).first
                                                          : run.natural_width;
            trimmed = std::min(trailing_space(run), width);
            word = break_before ? width : word + width;
            widest_word = std::max(widest_word, word - trimmed);
            line += width;
            break_before = (!run.is_text() || allows_break_after(run.text())) && wraps(run);
        }
    }
    block.intrinsic.min_width = widest_word;
    block.intrinsic.max_width = std::max(widest_line, line - trimmed);
}

bool may_wrap_at(view::view& view, text_block& block, const text_run& run) {
    // A horizontal row never wraps: neither a text block whose own flow is horizontal, nor the implied TEXT element
    // that holds the text and inline content standing directly in a horizontal flow.
    if (block.computed_style(view).flow == css::flow::horizontal)
        return false;
    if (block.tag == html::tag::text && block.parent &&
        block.parent->computed_style(view).flow == css::flow::horizontal)
        return false;
    element* governing = run.holder();
    const css::white_space mode = governing ? governing->computed_style(view).white_space : css::white_space::unset;
    return mode != css::white_space::nowrap && mode != css::white_space::pre;
}

element_list elements_of(std::span<const text_run> runs, const text_block& block) {
    element_list named;
    for (const text_run& run : runs) {
        if (run.element != &block && (named.empty() || named.back() != run.element))
            named.push(run.element);
    }
    return named;
}

} // namespace dom
