#pragma once

// What lies at the caret and in the selection. Nothing here changes the editor.

#include "dom/bit_set.h"
#include "richtext/editing/editor.h"

namespace richtext {

/// What the caret stands on or in. Scripts see the values.
enum class context : unsigned {
    none = 0,
    image = 1,
    character = 2,
    format_b = 4,
    format_a = 8, ///< Only without `format_b`.
    object = 16,
    table = 32,
    cell = 64,
    rule = 128,
    root = 256, ///< Only for asking `current_object`.
};
DECLARE_BIT_SET(context)

context caret_context(const editor& source);

/// The image, object, table, cell, rule or root at the caret; null without one.
element* current_object(const editor& source, context kind);

/// The first of image, rule and table that the caret has, else root; and that element.
context framed_kind(const editor& source);
element* framed_object(const editor& source);

/// The tags that all selected characters, or the pending format, have in each field; unknown for none and for mixed.
struct inline_formats {
    tag format_a = tag::unknown;
    tag format_b = tag::unknown;
};
inline_formats inline_format_tags(const editor& source);

/// What the selected blocks have in common.
struct block_formats {
    tag block = tag::unknown;
    tag list = tag::unknown;
    bool outdentable = false;
    bool preformatted = false;
};
block_formats block_format_state(const editor& source);

/// Stands for a cell selection among the current objects.
class cells_object final : public attribute_holder {
public:
    explicit cells_object(const selection& cells)
        : attribute_holder(tag::cells), table(cells.cell_range_table()), rows(cells.row_range()),
          columns(cells.column_range()) {}

    const tool::handle<table_element> table;
    const gfx::span rows, columns;
};

/// The elements and character formats around the selection, from the root inwards.
std::vector<tool::handle<const attribute_holder>> current_objects(const editor& source);
/// Each as "tag" or "tag.class".
std::vector<tool::ustring> current_object_names(const editor& source);

bool is_all_selected(const editor& source);
/// `step_back` asks about the character before the position.
bool is_in_selection(const editor& source, bookmark position, bool step_back);

} // namespace richtext
