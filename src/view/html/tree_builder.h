#pragma once

#include "dom/attribute_list.h"
#include "dom/element.h"

#include <string_view>
#include <vector>

namespace html {

/// The half of the parser that touches elements: it makes them, keeps the stack of the open ones, and puts text and
/// white space into text elements. New elements go under the top of that stack; `open_` operations also push them.
class tree_builder {
public:
    /// `extra_depth` counts the levels by which the content will lie deeper once it is moved to its place.
    explicit tree_builder(view::document& root, int extra_depth = 0);

    view::document& root() const { return root_; }

    /// The last BODY among the root's children, or null.
    dom::element* body() const { return body_.get(); }

    /// How deep the top lies in the tree.
    int depth() const { return open_.back().depth; }

    /// The URL of the markup being read where that is of another origin than the root (`view::foreign_source`): the
    /// elements made from it are marked with it.
    void set_markup_source(tool::string source) { markup_source_ = std::move(source); }

    /// While set, white space is kept as it comes.
    void keep_white_space(bool keep) { keeps_white_space_ = keep; }

    /// While set, preformatted text is read as part of one of its lines, as markup set into an element inside a PRE
    /// is: each line end is a line break within that line, and the spaces before the end of the text stay.
    void read_within_a_line(bool within) { reads_within_a_line_ = within; }

    // Blocks.

    /// Opens a BODY when only the root is open, and closes an open text element.
    void ensure_body();
    dom::element& open_body(const dom::attribute_list& attributes);
    dom::element& open_head(const dom::attribute_list& attributes);
    dom::element& open_block(tag id, const dom::attribute_list& attributes);

    /// An element of the class that its tag asks for, where a block may stand.
    dom::element& open_factory_block(tag id, const dom::attribute_list& attributes);
    void add_rule(const dom::attribute_list& attributes);
    dom::element& open_control(tag id, const dom::attribute_list& attributes);

    /// Pops `element` and whatever was left open inside it; nothing when it was closed already, or is the root.
    void pop(const dom::element& element);

    /// Pops a block. If all that it holds is one closed TEXT element, that takes its place, tag and attributes.
    void pop_unwrap(const dom::element& element);

    // Text elements, and what stands in them.

    void open_text_flow(tag id, const dom::attribute_list& attributes);
    void open_implied_text() { open_text_flow(tag::text, {}); }

    /// Closes the open inline elements together with the paragraph that holds them.
    void close_text_flow(bool remove_when_empty = false);
    void open_inline(tag id, const dom::attribute_list& attributes);

    /// Spaces at the end of the element move out behind it.
    void close_inline(tag id);

    /// An element of the class that its tag asks for, within text.
    dom::element& open_factory_element(tag id, const dom::attribute_list& attributes);
    void add_image(const dom::attribute_list& attributes);
    void append_text(std::wstring_view text);
    void append_white_space(std::wstring_view text);
    void line_break();

    /// A line end of preformatted text. A line ends with the inline elements open on it and without its trailing
    /// spaces; the next one is a new TEXT element, or follows a line break in the same one.
    void end_line();

    /// The end of preformatted text. An empty last line is dropped.
    void end_lines();

    /// Adds an element that takes no markup as content, wherever the top is.
    dom::element& create_child(tag id, const dom::attribute_list& attributes, std::wstring_view text = {});

    // Tables. The table is the top while rows and cells are added to it.

    void set_row(int number, const dom::attribute_list& attributes);
    void open_cell(tag id, int row_number, const dom::attribute_list& attributes);
    void close_cell();
    void close_table();

private:
    struct open_element {
        tool::handle<dom::element> element;
        int depth;
    };

    dom::element& top() const { return *open_.back().element; }
    bool is_at_root() const { return open_.size() == 1; }
    dom::element& push(dom::element& element, int levels = 1);
    dom::element& add(const tool::handle<dom::element>& element, const dom::attribute_list& attributes);

    template <typename Element>
    dom::element& open_new(tag id, const dom::attribute_list& attributes);

    void ensure_text_flow();
    void reduce_trailing_spaces();
    bool accepts_white_space() const;
    void append_space();

    view::document& root_;
    tool::handle<dom::element> body_;
    std::vector<open_element> open_;
    tool::string markup_source_;
    bool keeps_white_space_ = false;
    bool reads_within_a_line_ = false;
};

} // namespace html
