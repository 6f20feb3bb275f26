#pragma once

// The two process-wide dictionaries that turn tag names and attribute names into small integers. The built-in names
// have fixed numbers; style sheets and documents add further ones, which are never removed. Every function here may be
// called from any thread.

#include <string_view>

namespace tool {
template <typename T>
class handle;
}

namespace dom {

class style;

/// What an element holds, which decides its class and what it accepts as children.
enum class content_kind : int {
    document = 0, ///< Of the document classes; no tag has this kind.
    text_flow = 1,
    block = 2,
    table = 3,
    row = 4,
    cell = 5,
    table_section = 6, ///< No built-in tag has this kind.
    image = 7,
    control = 8,
    rule = 9,
    fieldset = 10,
    script = 11,
};

} // namespace dom

namespace html {

// clang-format off

/// A tag id. The tags that style sheets and documents define follow `total`.
enum class tag : int {
    unknown, unknown_name, tt, i, b, u, strike, s, del, big,
    small, sub, sup, em, strong, dfn, code, samp, kbd, var,
    cite, br, input, button, select, textarea, htmlarea, richtext, plaintext, p,
    text, ul, ol, dl, dir, menu, pre, div, center, blockquote,
    dd, dt, li, form, hr, table, h1, h2, h3, h4,
    h5, h6, address, a, img, font, basefont, map, area, html,
    body, head, td, th, tbody, thead, tfoot, caption, tr, title,
    isindex, base, style, meta, link, script, option, optgroup, options, widget,
    param, object, fieldset, legend, span, label, nobr, iframe, frame, frameset,
    popup, include, picture, service, total,
};

/// An attribute atom. Other names get the numbers after `at`, in the order in which they are first met.
enum class attr : int {
    unknown, many, class_, style, name, id, href, src, width, height,
    target, type, background, bgcolor, vspace, hspace, border, bordercolor, cellpadding, cellspacing,
    fixedrows, fixedcols, fixedlayout, align, valign, alt, size, value, novalue, color,
    nowrap, rowspan, colspan, flow, minwidth, minheight, maxwidth, maxheight, face, tabindex,
    checked, selected, disabled, readonly, current, anchor, multiple, label, popup, cols,
    rows, title, titleid, role, prototype, max, maxvalue, min, minvalue, step,
    maxlength, dir, command, start, tooltip, expanded, collapsed, visible, hidden, for_,
    at,
};

// clang-format on

/// The default display of a tag, which also tells the parser where its elements may stand.
enum class display_model : int {
    inline_block = 1,
    block = 2,
    inline_ = 3,
    none = 4,
};

/// Enters the built-in tags and attribute names. Any other function here does so by itself when it is the first.
void init_dictionaries();

/// Adds a tag; false when the name, in any letter case, is taken. `default_style` may be null.
bool define_tag(std::string_view name, display_model model, dom::content_kind kind, dom::style* default_style);

/// The id of a name in any letter case. An unknown name that holds a colon is defined as an inline tag; any other
/// unknown name gives `tag::unknown`.
tag tag_id(std::string_view name);

/// `display_model::inline_` for an id that names no tag.
display_model tag_model(tag id);

/// `dom::content_kind::text_flow` for an id that names no tag.
dom::content_kind tag_content(tag id);

/// The lower-case name, or "{undefined}". The text is zero-terminated and lives as long as the process.
std::string_view tag_name(tag id);

/// The number of tags defined so far; their ids are 0 up to one less than this.
int tag_count();

/// The declarations that every element of a tag starts from; null while the tag has none.
tool::handle<dom::style> tag_style(tag id);
void set_tag_style(tag id, dom::style* default_style);

/// Drops the default style of every tag, for the style layer's shut-down.
void release_tag_styles();

/// The atom of an attribute name in any letter case; a new name is added.
attr attribute_atom(std::string_view name);

/// As `attribute_atom`, but a name that was never met gives `attr::unknown` and is not added.
attr find_attribute_atom(std::string_view name);

/// The name as it was first written, or an empty text. It is zero-terminated and lives as long as the process.
std::string_view attribute_name(attr atom);

} // namespace html
