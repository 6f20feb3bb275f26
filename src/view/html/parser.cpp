// The parser's kinds of content, and the way in which one leads to another. The rules of single tags are in
// "parser_tags.cpp".

#include "view/html/parser.h"

#include "view/document.h"

#include <algorithm>

namespace html {
namespace {

/// The most levels that one accepted start tag can add without another: a table with its implied row, cell and text
/// and an image in that, after an implied BODY.
constexpr int implied_levels = 8;
constexpr int deepest_opening = dom::max_tree_depth - implied_levels;

bool is_among(tag id, std::initializer_list<tag> ids) {
    return std::ranges::find(ids, id) != ids.end();
}

/// Whether the markup that follows the start tag is parsed as the element's content.
bool takes_markup(tag id) {
    return !is_among(id, {tag::unknown, tag::br,     tag::input,    tag::textarea, tag::richtext, tag::plaintext,
                          tag::hr,      tag::img,    tag::basefont, tag::area,     tag::html,     tag::title,
                          tag::isindex, tag::base,   tag::style,    tag::meta,     tag::link,     tag::script,
                          tag::param,   tag::iframe, tag::frame});
}

/// Groups of rows and forms stand around rows without making an element of their own, and an unknown tag (a column
/// group, a column) vanishes as it does in a block, so that none of them opens a row of its own.
bool is_passed_over_in_table(tag id) {
    return id == tag::unknown || is_among(id, {tag::form, tag::tbody, tag::thead, tag::tfoot});
}

/// A group of rows starts after the row before it, as a row does, even where that row's end tags were left out.
bool starts_rows(tag id) {
    return is_among(id, {tag::tr, tag::tbody, tag::thead, tag::tfoot});
}

} // namespace

class parser::nesting_scope {
public:
    explicit nesting_scope(parser& owner) : owner_(owner) { ++owner_.nesting_; }
    nesting_scope(const nesting_scope&) = delete;
    nesting_scope& operator=(const nesting_scope&) = delete;
    ~nesting_scope() { --owner_.nesting_; }

private:
    parser& owner_;
};

class parser::level_scope {
public:
    level_scope(parser& owner, tag id) : owner_(owner) { owner_.open_levels_.push_back(id); }
    level_scope(const level_scope&) = delete;
    level_scope& operator=(const level_scope&) = delete;
    ~level_scope() { owner_.open_levels_.pop_back(); }

private:
    parser& owner_;
};

parser::parser(std::string_view bytes, tree_builder& builder, bool is_utf8, const tool::string& media)
    : scanner_(bytes, is_utf8, builder.root().location.text), builder_(builder), sheets_(builder.root(), media) {}

bool parser::run() {
    note_markup_source();
    parse_content(tag::unknown, {});
    return builder_.body() != nullptr;
}

const tool::string& parser::base_url() const {
    return base_url_.empty() ? builder_.root().location.text : base_url_;
}

// ---- Tokens ----

token parser::next_token() {
    do
        scanner_.next_token();
    while (is_too_deep());
    if (scanner_.include_depth() != markup_source_depth_)
        note_markup_source();
    return scanner_.kind();
}

/// Whether the token is a start tag that must open nothing, or the end tag of one.
bool parser::is_too_deep() {
    if (std::max(builder_.depth(), nesting_) < deepest_opening) {
        if (!dropped_tags_.empty())
            dropped_tags_.clear();
        return false;
    }
    if (scanner_.kind() == token::start_tag && takes_markup(scanner_.tag())) {
        ++dropped_tags_[scanner_.tag()];
        return true;
    }
    if (scanner_.kind() == token::end_tag && dropped_tags_[scanner_.tag()] > 0) {
        --dropped_tags_[scanner_.tag()];
        return true;
    }
    return false;
}

bool parser::is_open_level(tag id) const {
    return std::ranges::find(open_levels_, id) != open_levels_.end();
}

/// HEAD and INCLUDE are the hidden tags that hold blocks; their end tags act as those of blocks do.
bool parser::ends_open_hidden_level(tag id) const {
    return tag_model(id) == display_model::none && is_open_level(id);
}

// ---- Content ----

void parser::on_start_tag() {
    if (scanner_.tag() == tag::unknown)
        return;
    switch (tag_model(scanner_.tag())) {
    case display_model::inline_block: return on_inline_block();
    case display_model::block: return on_block();
    case display_model::inline_: return on_inline();
    case display_model::none: return on_hidden();
    }
}

void parser::parse_content(tag own, terminators ends) {
    const nesting_scope nested(*this);
    bool has_implied_text = false;
    const auto open_text = [&] {
        if (!std::exchange(has_implied_text, true))
            builder_.open_implied_text();
    };
    const auto close_text = [&] {
        if (std::exchange(has_implied_text, false))
            builder_.close_text_flow();
    };

    while (next_token() != token::end) {
        if (scanner_.kind() == token::text) {
            open_text();
            builder_.append_text(scanner_.text());
            continue;
        }
        if (scanner_.kind() == token::white_space || scanner_.kind() == token::line_break) {
            builder_.append_white_space(scanner_.text());
            continue;
        }

        const tag id = scanner_.tag();
        const display_model model = tag_model(id);
        if (id == tag::unknown)
            continue;
        if (scanner_.is_start_tag()) {
            if (is_among(id, ends)) {
                close_text();
                return scanner_.push_back();
            }
            if (model == display_model::block)
                close_text();
            else if (model != display_model::none)
                open_text();
            on_start_tag();
        } else if (model == display_model::inline_) {
            builder_.close_inline(id);
        } else if (model != display_model::none || ends_open_hidden_level(id)) {
            close_text();
            if (id == own)
                return;
            if (is_open_level(id))
                return scanner_.push_back();
        }
    }
}

/// The children of the element that the current start tag has opened.
void parser::parse_children(terminators ends) {
    if (is_empty_tag())
        return;
    builder_.ensure_body();
    const level_scope level(*this, scanner_.tag());
    parse_content(scanner_.tag(), ends);
}

/// The content of the text element that the current start tag has opened.
void parser::parse_inline_content() {
    if (is_empty_tag())
        return;
    const nesting_scope nested(*this);
    const tag own = scanner_.tag();
    for (;;) {
        switch (next_token()) {
        case token::end: return;
        case token::text: builder_.append_text(scanner_.text()); break;
        case token::white_space:
        case token::line_break: builder_.append_white_space(scanner_.text()); break;
        case token::start_tag:
        case token::empty_tag:
            if (tag_model(scanner_.tag()) == display_model::block)
                return scanner_.push_back();
            on_start_tag();
            break;
        case token::end_tag:
            const tag id = scanner_.tag();
            if (id == own)
                return;
            if (tag_model(id) == display_model::block || ends_open_hidden_level(id))
                return scanner_.push_back();
            if (id != tag::unknown && tag_model(id) == display_model::inline_)
                builder_.close_inline(id);
            break;
        }
    }
}

/// The content of PRE: one text element for each line, or one line where the builder reads within a line.
void parser::parse_pre() {
    const nesting_scope nested(*this);
    const auto keep_white_space = [&](bool keep) {
        scanner_.keep_white_space(keep);
        builder_.keep_white_space(keep);
    };

    keep_white_space(true);
    builder_.open_implied_text();
    bool has_begun = false;
    while (next_token() != token::end && !(scanner_.kind() == token::end_tag && scanner_.tag() == tag::pre)) {
        if (scanner_.is_start_tag()) {
            parse_pre_start_tag();
        } else if (scanner_.kind() == token::end_tag) {
            if (scanner_.tag() != tag::unknown && tag_model(scanner_.tag()) == display_model::inline_)
                builder_.close_inline(scanner_.tag());
        } else {
            if (scanner_.kind() == token::text)
                builder_.append_text(scanner_.text());
            else if (scanner_.kind() == token::white_space)
                builder_.append_white_space(scanner_.text());
            else if (has_begun)
                builder_.end_line();
            has_begun = true;
        }
    }
    keep_white_space(false);
    builder_.end_lines();
}

void parser::parse_pre_start_tag() {
    const tag id = scanner_.tag();
    const display_model model = tag_model(id);
    if (id == tag::include || model == display_model::inline_ ||
        (model == display_model::inline_block && id != tag::img))
        on_start_tag();
}

/// Where the document cannot be had, the element's own content stands in for it.
void parser::on_include() {
    if (push_included_document() || is_empty_tag())
        return;
    const level_scope level(*this, tag::include);
    parse_content(tag::include, {tag::include});
}

// ---- Tables ----

void parser::parse_table() {
    builder_.open_factory_block(tag::table, scanner_.attributes());
    if (!is_empty_tag()) {
        const level_scope level(*this, tag::table);
        int row_count = 0;
        while (next_token() != token::end && !(scanner_.kind() == token::end_tag && scanner_.tag() == tag::table)) {
            if (scanner_.is_start_tag() && scanner_.tag() == tag::include) {
                // Content that stands in for a missing document is read by this loop, as rows of the table.
                push_included_document();
            } else if (scanner_.kind() == token::text ||
                       (scanner_.is_start_tag() && !is_passed_over_in_table(scanner_.tag()))) {
                parse_row(row_count++);
            }
        }
    }
    builder_.close_table();
}

/// At a TR start tag, or at the first token of an implied row.
void parser::parse_row(int number) {
    const level_scope level(*this, tag::tr);
    const tag opener = scanner_.is_start_tag() ? scanner_.tag() : tag::unknown;
    if (opener == tag::tr) {
        builder_.set_row(number, scanner_.attributes());
    } else {
        builder_.set_row(number, {});
        if (opener == tag::caption)
            return parse_cell(number);
        scanner_.push_back();
    }

    while (next_token() != token::end) {
        const tag id = scanner_.tag();
        if (scanner_.kind() == token::end_tag) {
            if (id == tag::table)
                return scanner_.push_back();
            if (id == tag::tr || id == tag::caption)
                return;
        } else if (scanner_.is_start_tag() && (starts_rows(id) || id == tag::caption)) {
            return scanner_.push_back();
        } else if ((scanner_.is_start_tag() && id != tag::unknown) || scanner_.kind() == token::text) {
            parse_cell(number);
        }
    }
}

/// At the start tag of a cell, or at the first token of an implied one.
void parser::parse_cell(int row_number) {
    const terminators ends = {tag::tr, tag::th, tag::td, tag::caption, tag::tbody, tag::thead, tag::tfoot};
    if (scanner_.is_start_tag() && is_among(scanner_.tag(), ends)) {
        builder_.open_cell(scanner_.tag(), row_number, scanner_.attributes());
        parse_children(ends);
    } else {
        builder_.open_cell(tag::td, row_number, {});
        scanner_.push_back();
        parse_content(tag::unknown, ends);
    }
    builder_.close_cell();
}

} // namespace html
