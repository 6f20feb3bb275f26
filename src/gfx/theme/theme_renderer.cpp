/*
 * Chooses the renderer that the process shares, and holds the geometry and the numbering that
 * renderers have in common. instance() prefers the visual styles and falls back to the classic
 * look. The helpers below it turn scroll bar pieces into table rows and place the groove of a
 * trackbar.
 */
#include "gfx/theme/renderers.h"

#include "platform/slim_lock.h"

#include <vsstyle.h>

#include <mutex>

namespace gfx {

tool::handle<theme_renderer> theme_renderer::instance(bool recreate) {
    static tool::slim_lock lock;
    static tool::handle<theme_renderer> current;
    // Covers both the choice and the copy of the handle. The caller's copy keeps its renderer
    // alive even if another thread recreates the current one.
    const std::lock_guard guard(lock);
    if (recreate || !current) {
        const tool::handle<theme_renderer> styled = make_uxtheme_renderer();
        current = styled ? styled : make_classic_theme_renderer();
    }
    return current;
}

// The groove is centred across the control, and ends half a thumb before each of its ends.
rect theme_renderer::trackbar_groove(const theme_row& row, const rect& area) const {
    const auto centered = [](span across, int thickness) {
        // Across 30 units from 0, a thickness of 4 starts at 27 / 2 = 13 and the span is 13 to 15.
        const int first = across.first + (across.length() - thickness + 1) / 2;
        return span{first, first + thickness - 2};
    };
    if (row.part == TKP_TRACK) {
        // part_size() is virtual, so the groove follows the thumb of the renderer in use.
        const int thumb = part_size({theme_class::trackbar, TKP_THUMB, 0}).width;
        return rect::from_spans(area.columns(), centered(area.rows(), part_size(row).height)).inflated(-thumb / 2, 0);
    }
    const int thumb = part_size({theme_class::trackbar, TKP_THUMBVERT, 0}).height;
    return rect::from_spans(centered(area.columns(), part_size(row).width), area.rows()).inflated(0, -thumb / 2);
}

bool is_trackbar_track(const theme_row& row) {
    return row.control == theme_class::trackbar && (row.part == TKP_TRACK || row.part == TKP_TRACKVERT);
}

theme_row scrollbar_row(bool horizontal, scrollbar_part part, scrollbar_state state) {
    const auto row = [&](int part_id, int normal_state = SCRBS_NORMAL) {
        // The state moves on from the normal state of its run: a hot right arrow is 13 + 2 - 1 =
        // 14.
        return theme_row{theme_class::scrollbar, part_id, normal_state + static_cast<int>(state) - SCRBS_NORMAL};
    };
    switch (part) {
    case scrollbar_part::plus_arrow: return row(SBP_ARROWBTN, horizontal ? ABS_RIGHTNORMAL : ABS_DOWNNORMAL);
    case scrollbar_part::minus_arrow: return row(SBP_ARROWBTN, horizontal ? ABS_LEFTNORMAL : ABS_UPNORMAL);
    case scrollbar_part::thumb: return row(horizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT);
    case scrollbar_part::page_plus: return row(horizontal ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT);
    // The plain track shares the look of the page_minus piece.
    default: return row(horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT);
    }
}

} // namespace gfx
