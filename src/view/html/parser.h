#pragma once

#include "css/parse/sheet_loader.h"
#include "view/html/include_fetch.h"
#include "view/html/scanner.h"
#include "view/html/tree_builder.h"

#include <chrono>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace html {

/// Builds an element tree from markup, by recursive descent over the tags' display models. A parse never fails: unknown
/// tags vanish, missing ones are implied, stray end tags are ignored, and so are tags that would nest too deeply.
///
/// Includes and style sheets are fetched through the view of the builder's root.
class parser {
public:
    /// The includes that one parse asks for at most, those that included documents name among them. Beyond them, and
    /// beyond the room that the view has for documents, an INCLUDE shows its own content.
    static constexpr int max_includes = 64;

    /// `bytes` must outlive the parser. `media` is the view's media type.
    parser(std::string_view bytes, tree_builder& builder, bool is_utf8, const tool::string& media);

    /// What images and links resolve against until a BASE element says otherwise; by default the document's URL.
    void set_base_url(const tool::string& url) { markup_url_ = base_url_ = url; }
    /// Where the markup came from, when not from the document's own URL, without changing what its URLs resolve
    /// against.
    void set_markup_url(const tool::string& url) { markup_url_ = url; }

    /// The answers to the includes, fetched ahead (`include_fetch`), which must outlive the parse. Without them an
    /// include is asked for while the parse waits.
    void set_included_documents(included_documents* answers) { included_ = answers; }

    /// Parses all of the input, once. Answers whether the root has a BODY.
    bool run();

    /// For adding a sheet after those of the markup.
    css::sheet_loader& sheets() { return sheets_; }

private:
    /// The start tags that end a level without being consumed.
    using terminators = std::initializer_list<tag>;

    class nesting_scope;
    class level_scope;

    // Tokens.
    token next_token();
    bool is_too_deep();
    bool is_empty_tag() const { return scanner_.kind() == token::empty_tag; }
    bool is_open_level(tag id) const;
    bool ends_open_hidden_level(tag id) const;

    // URLs.
    const tool::string& base_url() const;
    tool::string resolved_url_attribute(attr atom) const;
    tool::string server_origin() const;
    tool::string foreign_markup_url() const;
    void note_markup_source();

    // Kinds of content. `own` is the tag whose end tag closes it.
    void parse_content(tag own, terminators ends);
    void parse_children(terminators ends = {});
    void parse_block_content();
    void parse_inline_content();
    void parse_pre();
    void parse_pre_start_tag();

    // Start tags, by display model.
    void on_start_tag();
    void on_block();
    dom::element& open_block();
    void on_inline_block();
    void on_inline();
    void on_hidden();

    // Tables.
    void parse_table();
    void parse_row(int number);
    void parse_cell(int row_number);

    // Single tags.
    void on_text_element();
    void on_text_control();
    void on_image();
    void on_control(const dom::attribute_list& attributes, terminators ends = {});
    void on_defined_inline_block();
    void on_title();
    tool::ustring read_title_text();
    void on_base();
    void on_meta();
    void on_style();
    void on_link();
    void on_script();
    void on_include();
    bool push_included_document();

    scanner scanner_;
    tree_builder& builder_;
    css::sheet_loader sheets_;
    tool::string base_url_;
    tool::string markup_url_; ///< Where the markup came from, if not from the document's own URL.

    include_requests include_requests_;
    included_documents* included_ = nullptr;

    /// The include depth at which the builder was last told where the markup comes from.
    std::size_t markup_source_depth_ = 0;

    std::vector<tag> open_levels_; ///< The elements whose children are being parsed, the innermost last.
    int nesting_ = 0;              ///< Of the calls that parse content.

    /// The start tags that were dropped for their depth, and whose end tags are still to be dropped.
    std::unordered_map<tag, int> dropped_tags_;
};

} // namespace html
