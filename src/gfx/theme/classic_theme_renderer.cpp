/*
 * Paints the parts of controls in the classic Windows look, and answers their sizes and
 * transparency. draw_part() picks a helper by the row's control, and the helper turns part and
 * state numbers into the flags of DrawFrameControl and DrawEdge or into plain fills. Pieces of a
 * scroll bar enter through methods of their own, become rows in scrollbar_row() and then take the
 * same helper as named rows. The renderer has no fields, so nothing carries over from one call to
 * the next.
 */
#include "gfx/graphics.h"
#include "gfx/theme/renderers.h"

#include <vsstyle.h>

namespace gfx {

namespace {

constexpr css::color face_color = css::system_color(COLOR_3DFACE);
constexpr css::color shadow_color = css::system_color(COLOR_BTNSHADOW);
constexpr css::color window_color = css::system_color(COLOR_WINDOW);

// The states of most parts come in runs of four: normal, hot, pressed, disabled.
constexpr int states_per_run = 4;
// Indexed by place_in_run(). The fifth push button state, defaulted, wraps round to place 0 and so
// looks normal.
constexpr UINT button_looks[states_per_run] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
constexpr UINT arrow_looks[states_per_run] = {0, DFCS_HOT, DFCS_FLAT | DFCS_HOT | DFCS_PUSHED, DFCS_INACTIVE};

// States count from 1, and state 0, which stands for any state, is treated as 1. State 6 of a
// check box gives run 5 / 4 = 1, checked, and place 5 % 4 = 1, hot.
int run_of(int state) {
    return std::max(state - 1, 0) / states_per_run;
}

int place_in_run(int state) {
    return std::max(state - 1, 0) % states_per_run;
}

/// Answers the inside of the control when `flags` ask for it with DFCS_ADJUSTRECT.
rect draw_control(graphics& surface, const rect& area, UINT type, UINT flags) {
    const scoped_text_align alignment(surface.dc(), TA_TOP); // The system draws its marks as text.
    RECT bounds = to_win32(area);
    DrawFrameControl(surface.dc(), &bounds, type, flags);
    // The system shrinks its copy of the rectangle when asked for the adjustment; `area` itself
    // stays as it was.
    return from_win32(bounds);
}

void draw_push_button(graphics& surface, const rect& area, int state) {
    draw_control(surface, area, DFC_BUTTON, DFCS_BUTTONPUSH | button_looks[place_in_run(state)]);
}

void draw_arrow(graphics& surface, const rect& area, UINT direction, int state) {
    draw_control(surface, area, DFC_SCROLL, direction | arrow_looks[place_in_run(state)]);
}

void draw_well(graphics& surface, const rect& area, css::color fill) {
    RECT bounds = to_win32(area);
    // BF_ADJUST shrinks `bounds` to what lies inside the edge, so the fill does not paint over it.
    DrawEdge(surface.dc(), &bounds, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    surface.fill_rect(from_win32(bounds), fill);
}

void draw_box(graphics& surface, const rect& area, css::color fill = css::color_unset) {
    surface.draw_frame_3d(area, shadow_color, shadow_color, fill);
}

// A part that is neither push button, group box nor radio button is drawn as a check box.
void draw_button(const theme_row& row, graphics& surface, const rect& area) {
    if (row.part == BP_PUSHBUTTON)
        return draw_push_button(surface, area, row.state);
    if (row.part == BP_GROUPBOX)
        return draw_box(surface, area);

    constexpr UINT marks[] = {0, DFCS_CHECKED, DFCS_INACTIVE}; // Unchecked, checked, mixed.
    const UINT kind = row.part == BP_RADIOBUTTON ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    // The remainder keeps the index inside `marks` for states past the third run. DFCS_TRANSPARENT
    // leaves the background around the mark alone.
    draw_control(surface, area, DFC_BUTTON,
                 kind | DFCS_TRANSPARENT | marks[run_of(row.state) % std::size(marks)] |
                     button_looks[place_in_run(row.state)]);
}

void draw_edit(const theme_row& row, graphics& surface, const rect& area) {
    // These two states are not neighbours in the numbering, so each is tested by name.
    const bool greyed = row.state == ETS_DISABLED || row.state == ETS_READONLY;
    draw_well(surface, area, greyed ? css::system_color(COLOR_3DLIGHT) : window_color);
}

void draw_scrollbar_row(const theme_row& row, graphics& surface, const rect& area) {
    // In the order of the arrow states: up 1 to 4, down 5 to 8, left 9 to 12, right 13 to 16.
    // State 14 is in run 13 / 4 = 3, right, at place 13 % 4 = 1, hot. The hover states that follow
    // wrap round to the start of the table.
    constexpr UINT directions[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
    if (row.part == SBP_ARROWBTN)
        draw_arrow(surface, area, directions[run_of(row.state) % std::size(directions)], row.state);
    else if (row.part == SBP_THUMBBTNHORZ || row.part == SBP_THUMBBTNVERT)
        draw_control(surface, area, DFC_BUTTON, DFCS_BUTTONPUSH | arrow_looks[place_in_run(row.state)]);
    else
        surface.fill_rect(area, average_color(css::color_scrollbar, window_color));
}

void draw_tree_glyph(const theme_row& row, graphics& surface, const rect& area) {
    constexpr int arm = 2;
    constexpr css::color ink = css::system_color(COLOR_WINDOWTEXT);
    // A single pixel that grows by the arm on both sides into a bar of 5 by 1. A closed node gets
    // a second bar of 1 by 5, which turns the minus into a plus.
    const rect center(area.center(), {1, 1});
    draw_box(surface, area);
    surface.fill_rect(center.inflated(arm, 0), ink);
    if (row.state == GLPS_CLOSED)
        surface.fill_rect(center.inflated(0, arm), ink);
}

void draw_tab(const theme_row& row, graphics& surface, const rect& area) {
    const rect frame{area.left, area.top, area.right + 1, area.bottom + 1};
    const rect face{area.left + 1, area.top, area.right, area.bottom + 1};
    if (row.part == TABP_PANE)
        return draw_box(surface, frame, window_color);
    // The normal, hot and disabled tabs are flat fills without a frame. Selected, focused and
    // unknown states fall through to the framed drawing below.
    switch (row.state) {
    case TIS_NORMAL: return surface.fill_rect(face, face_color);
    case TIS_HOT: return surface.fill_rect(face, average_color(face_color, window_color));
    case TIS_DISABLED: return surface.fill_rect(face, window_color);
    }
    // The current tab stays open towards its panel.
    const scoped_clip clip(surface, {frame.left, frame.top, frame.right, area.bottom - 1});
    draw_box(surface, frame, window_color);
}

void draw_spin(const theme_row& row, graphics& surface, const rect& area) {
    switch (row.part) {
    case SPNP_DOWN: return draw_arrow(surface, area, DFCS_SCROLLDOWN, row.state);
    case SPNP_UPHORZ: return draw_arrow(surface, area, DFCS_SCROLLLEFT, row.state);
    case SPNP_DOWNHORZ: return draw_arrow(surface, area, DFCS_SCROLLRIGHT, row.state);
    // The upward arrow of a vertical spin control, and also the answer for an unknown part.
    default: return draw_arrow(surface, area, DFCS_SCROLLUP, row.state);
    }
}

// Bars are sunken wells and the other parts, the chunks, are solid fills. The state plays no role.
void draw_progress(const theme_row& row, graphics& surface, const rect& area) {
    if (row.part == PP_BAR || row.part == PP_BARVERT)
        draw_well(surface, area, window_color);
    else
        surface.fill_rect(area, css::system_color(COLOR_HIGHLIGHT));
}

void draw_trackbar_groove(graphics& surface, const rect& groove) {
    RECT bounds = to_win32(groove);
    // Nothing is filled afterwards, so the adjusted rectangle is not asked for, unlike in
    // draw_well().
    DrawEdge(surface.dc(), &bounds, EDGE_SUNKEN, BF_RECT);
}

void draw_trackbar_thumb(const theme_row& row, graphics& surface, const rect& area) {
    // Thumb states do not follow the runs of four: focused is 4 and disabled is 5. They are
    // therefore compared by name, and hot, pressed and focused share one look, a button whose
    // inside is filled with the highlight colour.
    if (row.state >= TUS_HOT && row.state <= TUS_FOCUSED) {
        const rect inside = draw_control(surface, area, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT | DFCS_ADJUSTRECT);
        surface.fill_rect(inside, css::system_color(COLOR_BTNHIGHLIGHT));
    } else {
        draw_control(surface, area, DFC_BUTTON, DFCS_BUTTONPUSH | (row.state == TUS_DISABLED ? DFCS_INACTIVE : 0));
    }
}

// Hands each row to the helper for its control. It must give sizes for both trackbar tracks and
// thumbs, since the base class computes the groove from them.
class classic_theme_renderer final : public theme_renderer {
public:
    void draw_part(const theme_row& row, graphics& surface, const rect& area) override {
        switch (row.control) {
        case theme_class::button: return draw_button(row, surface, area);
        case theme_class::edit: return draw_edit(row, surface, area);
        case theme_class::scrollbar: return draw_scrollbar_row(row, surface, area);
        case theme_class::treeview: return draw_tree_glyph(row, surface, area);
        case theme_class::combobox: return draw_arrow(surface, area, DFCS_SCROLLDOWN, row.state);
        case theme_class::tab: return draw_tab(row, surface, area);
        case theme_class::spin: return draw_spin(row, surface, area);
        case theme_class::progress: return draw_progress(row, surface, area);
        case theme_class::header: return draw_push_button(surface, area, row.state);
        case theme_class::trackbar:
            // For a track, `area` is the whole control and the groove is cut out of it; for a
            // thumb, it is the thumb's own place.
            if (is_trackbar_track(row))
                return draw_trackbar_groove(surface, trackbar_groove(row, area));
            return draw_trackbar_thumb(row, surface, area);
        // Bands, grippers and tool buttons have no classic drawing here, and the call leaves the
        // surface as it is.
        case theme_class::rebar:
        case theme_class::toolbar: return;
        }
    }

    size part_size(const theme_row& row) const override {
        switch (row.control) {
        case theme_class::button: return {GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
        case theme_class::treeview: return {9, 9};
        case theme_class::combobox: return {vscrollbar_width(), hscrollbar_height()};
        case theme_class::spin: return {13, 13};
        case theme_class::header: return {5, 13};
        case theme_class::trackbar:
            if (is_trackbar_track(row))
                return {4, 4};
            // The three thumbs of a horizontal trackbar are numbered below TKP_THUMBVERT, the
            // vertical ones from there on. trackbar_groove() takes half of the long-axis measure,
            // 12 / 2 = 6, off each end of the groove.
            return row.part < TKP_THUMBVERT ? size{12, 22} : size{22, 12};
        default: return {};
        }
    }

    // Part decides within two controls: a push button and a tab's pane are opaque, while the other
    // parts of button and tab are not.
    bool is_transparent(const theme_row& row) const override {
        switch (row.control) {
        case theme_class::edit:
        case theme_class::scrollbar: return false;
        case theme_class::button: return row.part != BP_PUSHBUTTON;
        case theme_class::tab: return row.part != TABP_PANE;
        default: return true;
        }
    }

    void draw_hscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                              const rect& area) override {
        // `true` selects the horizontal parts and the left and right arrows.
        draw_scrollbar_row(scrollbar_row(true, part, state), surface, area);
    }

    void draw_vscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                              const rect& area) override {
        draw_scrollbar_row(scrollbar_row(false, part, state), surface, area);
    }
};

} // namespace

tool::handle<theme_renderer> make_classic_theme_renderer() {
    return new classic_theme_renderer;
}

} // namespace gfx
