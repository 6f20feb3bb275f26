#pragma once

#include <string_view>

namespace richtext {

// clang-format off

/// The closed vocabulary of the rich-text document. `text` is the editor's own tag, of an anonymous paragraph.
enum class tag : int {
    unknown, tt, i, b, u, strike, s, big, small, sub,
    sup, em, strong, dfn, code, samp, kbd, var, cite, del,
    ins, br, input, select, textarea, p, text, ul, ol, dl,
    dir, menu, pre, plaintext, div, center, blockquote, dd, dt, li,
    form, hr, table, h1, h2, h3, h4, h5, h6, address,
    a, img, font, basefont, map, area, html, body, head, td,
    th, caption, tr, title, isindex, base, style, meta, link, script,
    option, widget, param, fieldset, legend, cells, total,
};

// clang-format on

enum class category : int {
    none = 0,
    inline_ = 1, ///< Inline tags that carry attributes: links, images, fonts.
    block = 2,
    phrase = 3, ///< Character formats, and the few other tags that stand inside a line.
    head = 4,   ///< Tags of the head, and those that are ignored.
};

/// The id of a name in any letter case, else `tag::unknown`.
tag tag_id(std::string_view name);

/// The lower-case name, or "{undefined}".
std::string_view tag_name(tag id);

category tag_category(tag id);

constexpr bool is_list(tag id) {
    return id == tag::ul || id == tag::ol;
}

constexpr bool is_preformatted(tag id) {
    return id == tag::pre || id == tag::plaintext;
}

} // namespace richtext
