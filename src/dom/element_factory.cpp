/*
 * Picks the class of a new element from its tag's content kind, except that a few block tags
 * created together with text become text blocks that take the text themselves.
 */
#include "dom/control_element.h"
#include "dom/image_element.h"
#include "dom/simple_blocks.h"
#include "dom/table/table.h"
#include "dom/text_block.h"

namespace dom {

// A kind without its own case falls back to a text block. A row is handed neither `parent` nor
// `tag`, a rule or fieldset only `parent`.
tool::handle<element> create_element(html::tag tag, element* parent) {
    switch (html::tag_content(tag)) {
    case content_kind::block: return new block(parent, tag);
    case content_kind::table: return new table(parent, tag);
    case content_kind::row: return new table_row;
    case content_kind::cell: return new table_cell(parent, tag);
    case content_kind::image: return new image_element(parent, tag);
    case content_kind::control: return new control_element(parent, tag);
    case content_kind::rule: return new hr_element(parent);
    case content_kind::fieldset: return new fieldset_element(parent);
    case content_kind::script: return new script_element(parent, tag);
    default: return new text_block(parent, tag);
    }
}

bool holds_lone_text_itself(html::tag tag) {
    return tag == html::tag::dd || tag == html::tag::li || tag == html::tag::caption || tag == html::tag::option;
}

tool::handle<element> create_element_with_text(html::tag tag, std::wstring_view text) {
    // With `li` of block kind, the text "one" gives a `text_block`, while empty text leaves the
    // choice to `create_element`, which makes a `block`.
    const bool own_text = !text.empty() && holds_lone_text_itself(tag) && html::tag_content(tag) == content_kind::block;
    const tool::handle<element> made = own_text ? new text_block(nullptr, tag) : create_element(tag);
    if (!text.empty())
        made->set_text(text);
    return made;
}

} // namespace dom
