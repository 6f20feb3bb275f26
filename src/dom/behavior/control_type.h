#pragma once

namespace behavior {

/// The kind of control that a behaviour makes of its element. Hosts see these numbers, and accessibility roles derive
/// from them.
enum class control_type : int {
    no_control = 0, ///< An element's answer when none of its behaviours names a kind.
    none = 1,       ///< A behaviour's answer when it leaves the question to the next one.
    edit = 2,
    number = 3,
    button = 4,
    check = 5,
    radio = 6,
    select = 7,
    list = 8,
    dropdown = 9,
    plaintext = 10,
    htmlarea = 11,
    password = 12,
    progress = 13,
    slider = 14,
    decimal = 15,
    currency = 16,
    scroll_bar = 17,
    link = 18,
    menu_bar = 19,
    menu = 20,
    popup_menu = 21,
    calendar = 23,
    frame = 25,
    frame_set = 26,
    richtext = 30,
    tooltip = 31,
    hidden = 32,
    url = 33,
    tool_bar = 34,
    form = 35,
};

} // namespace behavior
