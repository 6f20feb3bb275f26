/*
 * Translates names such as "check-checked-hover" into the control, part and state numbers of the
 * visual styles. A compact table of families is expanded into a map at the first lookup, and later
 * lookups only read it. The pointers handed out lead into that map, and other code may use them as
 * identities.
 */
#include "gfx/theme/theme_row.h"

#include "platform/win32.h"

#include <vsstyle.h>

#include <map>
#include <span>
#include <string>

namespace gfx {

namespace {

using state_names = std::span<const std::string_view>;

// In these lists the position is the meaning: a name's index is added to the family's first state
// to give the state number. The order must therefore follow the enumerations of vsstyle.h, and a
// name put in the middle would shift all those after it.
constexpr std::string_view no_state[] = {""};
constexpr std::string_view three_states[] = {"-normal", "-hover", "-pressed"};
constexpr std::string_view four_states[] = {"-normal", "-hover", "-pressed", "-disabled"};
// The fifth state exists for push buttons alone; radio buttons and check boxes begin their next
// run of four at that number.
constexpr std::string_view button_states[] = {"-normal", "-hover", "-pressed", "-disabled", "-defaulted"};
// Disabled is state 2 here, not 4 as in the lists of four.
constexpr std::string_view groupbox_states[] = {"-normal", "-disabled"};
// Disabled comes to 4 and read-only to 6, the values of ETS_DISABLED and ETS_READONLY that the
// classic renderer tests for.
constexpr std::string_view edit_states[] = {"-normal",  "-hot",       "-selected", "-disabled",
                                            "-focused", "-read-only", "-assist"};
constexpr std::string_view glyph_states[] = {"-closed", "-open"};
constexpr std::string_view tab_states[] = {"-normal", "-hover", "-selected", "-disabled", "-focused"};
// Focus comes before disabled, so disabled is 5 and this list cannot be replaced by four_states
// with a name added at its end.
constexpr std::string_view thumb_states[] = {"-normal", "-hover", "-pressed", "-focus", "-disabled"};
constexpr std::string_view toolbar_states[] = {"-normal",   "-hover",   "-pressed",
                                               "-disabled", "-checked", "-checked-hover"};

/// The rows of one part: each name is the stem and a state's name, and the states count up from `first_state`.
struct row_family {
    std::string_view stem;
    theme_class control;
    int part;
    state_names states;
    // Lets several families share one part. "check-checked" starts at CBS_CHECKEDNORMAL, which is
    // 5, so its "-hover" row gets state 6.
    int first_state = 1;
};

// State 0 stands for a part whose look has no states. The classic renderer counts it as state 1
// wherever it works in runs.
constexpr int any_state = 0;
constexpr int whole_control = 0;

using enum theme_class;

// The four scroll bar arrows are one part and differ in their first state alone: up 1, down 5,
// left 9, right 13. The opposite holds for spin buttons, where each direction is a part of its
// own. A base row of a scroll bar uses the same part as its page-minus rows, but with state 0.
constexpr row_family families[] = {
    {"button", button, BP_PUSHBUTTON, button_states},
    {"radio", button, BP_RADIOBUTTON, four_states},
    {"radio-checked", button, BP_RADIOBUTTON, four_states, RBS_CHECKEDNORMAL},
    {"check", button, BP_CHECKBOX, four_states},
    {"check-checked", button, BP_CHECKBOX, four_states, CBS_CHECKEDNORMAL},
    {"check-mixed", button, BP_CHECKBOX, four_states, CBS_MIXEDNORMAL},
    {"groupbox", button, BP_GROUPBOX, groupbox_states},

    {"edit", edit, EP_EDITTEXT, edit_states},

    {"v-scrollbar-minus", scrollbar, SBP_ARROWBTN, four_states, ABS_UPNORMAL},
    {"v-scrollbar-plus", scrollbar, SBP_ARROWBTN, four_states, ABS_DOWNNORMAL},
    {"h-scrollbar-minus", scrollbar, SBP_ARROWBTN, four_states, ABS_LEFTNORMAL},
    {"h-scrollbar-plus", scrollbar, SBP_ARROWBTN, four_states, ABS_RIGHTNORMAL},
    {"h-scrollbar-page-minus", scrollbar, SBP_LOWERTRACKHORZ, four_states},
    {"h-scrollbar-page-plus", scrollbar, SBP_UPPERTRACKHORZ, four_states},
    {"v-scrollbar-page-minus", scrollbar, SBP_LOWERTRACKVERT, four_states},
    {"v-scrollbar-page-plus", scrollbar, SBP_UPPERTRACKVERT, four_states},
    {"h-scrollbar-base", scrollbar, SBP_LOWERTRACKHORZ, no_state, any_state},
    {"v-scrollbar-base", scrollbar, SBP_LOWERTRACKVERT, no_state, any_state},

    {"tree-view-glyph", treeview, TVP_GLYPH, glyph_states},

    {"combobox-button", combobox, CP_DROPDOWNBUTTON, four_states},

    {"tab-item", tab, TABP_TABITEM, tab_states},
    {"tab-panel", tab, TABP_PANE, no_state, any_state},

    {"v-spin-plus", spin, SPNP_UP, four_states},
    {"v-spin-minus", spin, SPNP_DOWN, four_states},
    {"h-spin-plus", spin, SPNP_UPHORZ, four_states},
    {"h-spin-minus", spin, SPNP_DOWNHORZ, four_states},

    {"h-progress-back", progress, PP_BAR, no_state},
    {"v-progress-back", progress, PP_BARVERT, no_state},
    {"h-progress-chunk", progress, PP_CHUNK, no_state},
    {"v-progress-chunk", progress, PP_CHUNKVERT, no_state},

    {"h-trackbar-back", trackbar, TKP_TRACK, no_state},
    {"v-trackbar-back", trackbar, TKP_TRACKVERT, no_state},
    {"h-trackbar-thumb", trackbar, TKP_THUMB, thumb_states},
    {"h-trackbar-thumb-down", trackbar, TKP_THUMBBOTTOM, thumb_states},
    {"h-trackbar-thumb-up", trackbar, TKP_THUMBTOP, thumb_states},
    {"v-trackbar-thumb", trackbar, TKP_THUMBVERT, thumb_states},
    {"v-trackbar-thumb-left", trackbar, TKP_THUMBLEFT, thumb_states},
    {"v-trackbar-thumb-right", trackbar, TKP_THUMBRIGHT, thumb_states},

    {"rebar-band", rebar, whole_control, no_state, any_state},
    {"rebar-h-gripper", rebar, RP_GRIPPER, no_state, any_state},
    {"rebar-v-gripper", rebar, RP_GRIPPERVERT, no_state, any_state},
    {"rebar-h-shevron", rebar, RP_CHEVRON, three_states}, // Documents spell it so.
    {"rebar-v-shevron", rebar, RP_CHEVRONVERT, three_states},

    {"toolbar-button", toolbar, TP_BUTTON, toolbar_states},
    {"toolbar-split-button", toolbar, TP_SPLITBUTTON, toolbar_states},
    {"toolbar-split-dd-button", toolbar, TP_SPLITBUTTONDROPDOWN, toolbar_states},
    {"toolbar-h-splitter", toolbar, TP_SEPARATOR, no_state, any_state},
    {"toolbar-v-splitter", toolbar, TP_SEPARATORVERT, no_state, any_state},

    {"column-header", header, HP_HEADERITEM, three_states},
};

// Expands each family into one row per state name. emplace() keeps the first row when a name comes
// twice, so a new family must not repeat a full name.
auto make_rows() {
    // The transparent comparison lets find() take a string_view without building a string for each
    // lookup.
    std::map<std::string, theme_row, std::less<>> rows;
    for (const row_family& family : families) {
        // Starts anew for each family and goes up by one with each name, whether or not the system
        // defines that many states.
        int state = family.first_state;
        for (const std::string_view state_name : family.states)
            rows.emplace(std::string(family.stem).append(state_name), theme_row{family.control, family.part, state++});
    }
    return rows;
}

} // namespace

// Answers null for an unknown name. The match is exact, including case and the state's suffix.
const theme_row* theme_row_by_name(std::string_view name) {
    // Built once, even when several threads ask at the same moment, and constant after that, so
    // reading needs no lock. Map nodes do not move, hence a row's address can serve as a lasting
    // key, as it does for the shared theme images.
    static const auto rows = make_rows();
    const auto found = rows.find(name);
    return found != rows.end() ? &found->second : nullptr;
}

} // namespace gfx
