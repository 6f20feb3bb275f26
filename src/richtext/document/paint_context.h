#pragma once

namespace richtext {

class cell_element;
class table_element;
class text_block;

/// The characters of a text block from `from` up to but not including `to`.
struct char_range {
    int from = 0;
    int to = 0;

    bool empty() const { return from >= to; }
};

/// What painting asks of the editor that shows the document. As it stands, it shows no selection.
class paint_context {
public:
    virtual ~paint_context() = default;

    virtual char_range selected_chars(text_block& /*block*/) { return {}; }
    /// Decides the colours of selected text.
    virtual bool has_focus() const { return false; }

    /// Whether the table holds the cell selection or, without one, the caret. Its borderless cells are outlined then.
    virtual bool is_current_table(table_element& /*table*/) { return false; }
    /// Asked only for the cells of a current table.
    virtual bool is_selected_cell(cell_element& /*cell*/) { return false; }
};

} // namespace richtext
