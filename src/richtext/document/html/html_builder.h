#pragma once

#include "richtext/document/document.h"
#include "richtext/document/table/cell_placer.h"
#include "richtext/document/text/text_block.h"

namespace richtext {

/// Appends what the HTML reader finds to a document. A paragraph is made only when its first character arrives.
class html_builder {
public:
    explicit html_builder(document& target) : document_(target) {}

    /// Sets `target`, which has to outlive the builder, to the insertion point. A mark before the first character of a
    /// pending or implied paragraph ends up inside it.
    void mark_position(bookmark& target);

    // Paragraphs

    void begin_block(tag id, dom::attribute_list attributes = {});
    /// Makes the pending paragraph, if it is not made yet.
    text_block& open_block();
    void add_text(std::wstring_view text);
    /// Spaces directly after a line break are dropped.
    void add_space(std::wstring_view spaces);
    void add_line_break();
    void add_image(dom::attribute_list attributes);
    /// Whether the pending paragraph holds anything but spaces.
    bool holds_content() const;
    /// Takes the spaces out of a pending paragraph that holds nothing else.
    void drop_spaces();
    /// Trims the spaces and line breaks at its end, and turns its no-break spaces into plain ones.
    void end_block();

    // Character formats. A field holds one tag at a time.

    void begin_format(int format_word::*field, tag id, const dom::attribute_list& attributes);
    void end_format(int format_word::*field, tag id);

    // Containers. An `end_element` follows each `begin_...`.

    /// The root; once there is one, a plain block inside it.
    void begin_body(tag id, const dom::attribute_list& attributes);
    void begin_container(tag id, const dom::attribute_list& attributes);
    void begin_table(const dom::attribute_list& attributes);
    void begin_row(const dom::attribute_list& attributes);
    void begin_cell(tag id, const dom::attribute_list& attributes);
    /// An empty container gets an empty text block, and a table a whole grid.
    void end_element();

    void add_rule(const dom::attribute_list& attributes);

private:
    struct pending_block {
        tag id;
        dom::attribute_list attributes;
    };

    block_element& container() const;
    void append(const tool::handle<element>& child, const dom::attribute_list& attributes);
    void enter(block_element& opened);
    void bind_loose_marks(element& block);

    document& document_;
    /// The containers being filled, innermost last.
    std::vector<tool::handle<block_element>> open_;
    std::vector<cell_placer> open_tables_;
    pending_block pending_{tag::text};
    /// The pending paragraph, once it is made.
    tool::handle<text_block> block_;
    format_word format_;

    std::vector<bookmark*> marks_;
    /// The marks that the next paragraph takes, if it is the pending or an implied one.
    std::vector<bookmark*> loose_marks_;
};

} // namespace richtext
