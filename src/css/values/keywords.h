#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

// The codes that style records hold for keyword properties. Every enumeration has an `unset` marker, and an `inherit`
// marker where a style can hold one. Their readers and writers are in "css/values/keyword_text.h".

namespace css {

/// The markers of plain integer properties (font weight, z-index, page breaks) and of most enumerations.
inline constexpr std::int32_t int_unset = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t int_inherit = int_unset + 1;

/// The markers of the remaining enumerations.
inline constexpr std::int32_t small_unset = 255;
inline constexpr std::int32_t small_inherit = -1;

enum class border_style : std::int32_t {
    none = 0,
    dotted = 1,
    dashed = 2,
    solid = 3,
    double_ = 4,
    groove = 5,
    ridge = 6,
    inset = 7,
    outset = 8,
    glow = 9,
    unset = int_unset,
    inherit = int_inherit,
};

enum class overflow : std::int32_t {
    none = 0,
    visible = 1,
    hidden = 2,
    scroll = 3,
    auto_ = 4,
    hidden_scroll = 5,
    unset = int_unset,
    inherit = int_inherit,
};

enum class drag_mode : std::int32_t {
    none = 0,
    only_copy = 1,
    only_move = 2,
    copy_move = 3,
    unset = int_unset,
    inherit = int_inherit,
};

enum class insert_mode : std::int32_t {
    insert = 0,
    recycle = 1,
    append = 2,
    prepend = 3,
    replace = 4,
    unset = int_unset,
    inherit = int_inherit,
};

/// Cursors that a view loads from a URL get further codes.
enum class cursor : std::int32_t {
    arrow = 0,
    text = 1,
    wait = 2,
    crosshair = 3,
    nw_resize = 5,
    ne_resize = 6,
    e_resize = 7,
    n_resize = 8,
    move = 9,
    no = 10,
    help = 12,
    pointer = 13,
    unset = int_unset,
    inherit = int_inherit,
};

/// A mode in the low four bits, and above them the flags of `stretch` (keep_ratio) or of `expand` (the others).
enum class background_repeat : std::int32_t {
    repeat = 0,
    no_repeat = 1,
    repeat_x = 2,
    repeat_y = 3,
    stretch = 4,
    expand = 5,
    mode_mask = 0xF,
    keep_ratio = 0x10,
    stretch_left = 0x10,
    stretch_top = 0x20,
    stretch_right = 0x40,
    stretch_bottom = 0x80,
    stretch_middle = 0x100,
    unset = int_unset,
};

enum class display_model : std::int32_t {
    inline_inside = 0,
    block_inside = 1,
    table = 2,
    unset = int_unset,
    inherit = int_inherit,
};

/// Any other code is the marker's own character, as a signed byte of the ANSI code page.
enum class list_style_type : std::int32_t {
    none = 0,
    disc = 1,
    circle = 2,
    square = 3,
    decimal = 4,
    lower_roman = 5,
    upper_roman = 6,
    lower_alpha = 7,
    upper_alpha = 8,
    tree_line = 10,
    unset = int_unset,
    inherit = int_inherit,
};

enum class font_style : std::int32_t {
    normal = 0,
    italic = 1,
    unset = small_unset,
    inherit = small_inherit,
};

enum class direction : std::int32_t {
    ltr = 0,
    rtl = 1,
    unset = small_unset,
};

enum class flow : std::int32_t {
    vertical = 0,
    horizontal = 1,
    h_flow = 2,
    v_flow = 3,
    grid = 4,
    unset = int_unset,
    inherit = int_inherit,
};

enum class visibility : std::int32_t {
    visible = 0,
    hidden = 1,
    collapse = 2,
    unset = int_unset,
    inherit = int_inherit,
};

enum class display : std::int32_t {
    none = 0,
    inline_ = 1,
    inline_block = 2,
    block = 3,
    list_item = 4,
    unset = int_unset,
    inherit = int_inherit,
};

enum class attachment : std::int32_t {
    scroll = 0,
    fixed = 1,
    unset = small_unset,
};

enum class list_position : std::int32_t {
    outside = 0,
    inside = 1,
    unset = small_unset,
    inherit = small_inherit,
};

/// A set of flags.
enum class text_decoration : std::int32_t {
    none = 0,
    underline = 1,
    double_underline = 2,
    overline = 4,
    line_through = 8,
    unset = int_unset,
    inherit = int_inherit,
};

enum class white_space : std::int32_t {
    normal = 0,
    nowrap = 1,
    pre = 2,
    prewrap = 3,
    unset = int_unset,
    inherit = int_inherit,
};

enum class text_transform : std::int32_t {
    none = 0,
    capitalize = 1,
    uppercase = 2,
    lowercase = 3,
    unset = int_unset,
    inherit = int_inherit,
};

/// Of text-align, vertical-align and the align attributes. "auto" reads as `unset`.
enum class alignment : std::int32_t {
    unset = 0,
    left = 1,
    center = 2,
    right = 3,
    justify = 4,
    top = 16,
    middle = 32,
    bottom = 48,
    baseline = 64,
    text_top = 80,
    text_bottom = 96,
    sub = 112,
    super = 128,
    inherit = small_inherit,
};

enum class transition : std::int32_t {
    none = 0,
    blend = 1,
    slide = 2,
    image = 3,
    window_blend = 4,
    window_slide_ltr = 5,
    window_slide_rtl = 6,
    window_slide_ttb = 7,
    window_slide_btt = 8,
    unset = int_unset,
    inherit = int_inherit,
};

enum class text_overflow : std::int32_t {
    clip = 0,
    ellipsis = 1,
    unset = small_unset,
    inherit = small_inherit,
};

enum class float_side : std::int32_t {
    none = 0,
    left = 1,
    right = 2,
    unset = int_unset,
    inherit = int_inherit,
};

enum class clear_side : std::int32_t {
    none = 0,
    left = 1,
    right = 2,
    both = 3,
    unset = int_unset,
    inherit = int_inherit,
};

enum class position : std::int32_t {
    static_ = 0,
    relative = 1,
    absolute = 2,
    fixed = 3,
    popup = 4,
    unset = int_unset,
    inherit = int_inherit,
};

inline constexpr int font_weight_lighter = 200;
inline constexpr int font_weight_normal = 400;
inline constexpr int font_weight_bold = 700;
inline constexpr int font_weight_bolder = 900;

/// Opacity runs from 0 (transparent) to `opacity_opaque`.
inline constexpr int opacity_opaque = 255;
inline constexpr double opacity_scale = 256; ///< From the fraction that style sheets write.
inline constexpr int opacity_unset = -1;
inline constexpr int opacity_inherit = -2;

/// A page break is a percentage of the page's height, or one of these.
inline constexpr int page_break_auto = -1;
inline constexpr int page_break_always = 0;
inline constexpr int page_break_avoid = 100;

template <typename Code>
concept keyword_code = std::is_enum_v<Code> && requires {
    Code::unset;
};

template <keyword_code Code>
constexpr bool is_set(Code code) {
    return code != Code::unset;
}

/// The code, with unset read as the enumeration's zero: none, normal, static, visible, repeat ...
template <keyword_code Code>
constexpr Code or_default(Code code) {
    return is_set(code) ? code : Code{};
}

template <typename Code>
concept flag_code = std::is_same_v<Code, background_repeat> || std::is_same_v<Code, text_decoration>;

template <flag_code Code>
constexpr Code operator|(Code a, Code b) {
    return static_cast<Code>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// Whether `code` holds `flag`; the unset and inherit markers hold none.
template <flag_code Code>
constexpr bool has_flag(Code code, Code flag) {
    return code >= Code{} && (static_cast<std::int32_t>(code) & static_cast<std::int32_t>(flag)) != 0;
}

/// A repeat code without its flags; unset gives `repeat`.
constexpr background_repeat repeat_mode(background_repeat code) {
    return static_cast<background_repeat>(static_cast<std::int32_t>(code) &
                                          static_cast<std::int32_t>(background_repeat::mode_mask));
}

} // namespace css
