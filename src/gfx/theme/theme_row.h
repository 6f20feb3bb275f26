#pragma once

#include <string_view>

namespace gfx {

enum class theme_class {
    button,
    edit,
    scrollbar,
    treeview,
    combobox,
    tab,
    spin,
    progress,
    trackbar,
    rebar,
    toolbar,
    header,
};

/// One thing that a theme can draw, by the visual styles' own part and state identifiers.
struct theme_row {
    theme_class control;
    int part;
    int state;

    friend bool operator==(const theme_row&, const theme_row&) = default;
};

/// The row of a name such as "button-normal", matched exactly; or null. Rows live as long as the process.
const theme_row* theme_row_by_name(std::string_view name);

} // namespace gfx
