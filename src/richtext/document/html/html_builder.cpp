#include "richtext/document/html/html_builder.h"

#include "richtext/document/urls.h"

#include <algorithm>

namespace richtext {
namespace {

constexpr wchar_t no_break_space = 0xA0;

/// Whether the character before `end` is `unit` itself, not an object that stands for it.
bool ends_with(const text_block& block, int end, wchar_t unit) {
    return end > 0 && block.char_at(end - 1) == unit && !block.format_at(end - 1).is_object();
}

/// Takes away the spaces that end a paragraph (the spaces of preformatted text are content), and its last line break
/// with the spaces before it: that one makes no line of its own, as a browser shows it, and a paragraph ends in an
/// empty line where two line breaks end it.
void trim_end(text_block& block) {
    int end = block.length();
    const auto drop_spaces = [&] {
        while (!block.preserves_white_space() && ends_with(block, end, L' '))
            --end;
    };
    drop_spaces();
    if (ends_with(block, end, line_break_char)) {
        --end;
        drop_spaces();
    }
    block.remove_chars(end, block.length());
}

} // namespace

block_element& html_builder::container() const {
    return open_.empty() ? *document_.root() : *open_.back();
}

void html_builder::append(const tool::handle<element>& child, const dom::attribute_list& attributes) {
    child->set_attributes(attributes);
    container().append_child(child);
    loose_marks_.clear();
}

void html_builder::enter(block_element& opened) {
    open_.push_back(&opened);
    loose_marks_.clear();
}

// Marks

void html_builder::mark_position(bookmark& target) {
    marks_.push_back(&target);
    if (block_) {
        target = block_->end_position();
        return;
    }
    if (!open_.empty())
        target = container().end_position();
    loose_marks_.push_back(&target);
}

void html_builder::bind_loose_marks(element& block) {
    for (bookmark* mark : std::exchange(loose_marks_, {}))
        *mark = {&block, 0};
}

// Paragraphs

void html_builder::begin_block(tag id, dom::attribute_list attributes) {
    pending_ = {id, std::move(attributes)};
    if (id != tag::text)
        loose_marks_.clear();
}

text_block& html_builder::open_block() {
    if (!block_) {
        block_ = tool::make_handle<text_block>(pending_.id);
        bind_loose_marks(*block_);
        append(block_, pending_.attributes);
    }
    return *block_;
}

void html_builder::add_text(std::wstring_view text) {
    text_block& block = open_block();
    block.insert_text(block.length(), text, format_);
}

void html_builder::add_space(std::wstring_view spaces) {
    if (!spaces.empty() && !open_block().text().ends_with(line_break_char))
        add_text(spaces);
}

void html_builder::add_line_break() {
    add_text({&line_break_char, 1});
}

void html_builder::add_image(dom::attribute_list attributes) {
    if (const tool::ustring* source = attributes.find(html::attr::src))
        attributes.set(html::attr::src, image_source_url(document_.base_url(), *source));
    const auto image = tool::make_handle<image_element>();
    text_block& block = open_block();
    block.insert_object(block.length(), image, format_);
    image->set_attributes(std::move(attributes));
}

bool html_builder::holds_content() const {
    return block_ && block_->text().find_first_not_of(L' ') != std::wstring_view::npos;
}

void html_builder::drop_spaces() {
    if (block_ && !holds_content())
        block_->remove_chars(0, block_->length());
}

void html_builder::end_block() {
    // A paragraph that is written with its tags and holds nothing is kept after a table, which would otherwise end its
    // container and leave no text after it.
    if (!block_ && pending_.id != tag::text && container().child_count() > 0 &&
        container().child_at(container().last_index())->kind() == element_kind::table)
        open_block();
    const tool::handle<text_block> block = std::exchange(block_, nullptr);
    if (!block)
        return;
    // A line break that a fragment ends with is what the fragment brings, and stays.
    const bool ends_marked =
        block->text().ends_with(line_break_char) && std::ranges::any_of(marks_, [&](bookmark* mark) {
            return mark->element == block.get() && mark->offset >= block->length();
        });
    if (!ends_marked)
        trim_end(*block);
    for (int offset = 0; offset < block->length(); ++offset) {
        if (block->char_at(offset) == no_break_space)
            block->set_char(offset, L' ');
    }
    for (bookmark* mark : marks_) {
        if (mark->element == block.get())
            mark->offset = std::min(mark->offset, block->length());
    }
}

// Character formats

void html_builder::begin_format(int format_word::*field, tag id, const dom::attribute_list& attributes) {
    format_.*field = document_.format_index(id, attributes);
}

void html_builder::end_format(int format_word::*field, tag id) {
    if (const attribute_holder* entry = document_.format_entry(format_.*field); entry && entry->tag() == id)
        format_.*field = 0;
}

// Containers

void html_builder::begin_body(tag id, const dom::attribute_list& attributes) {
    if (document_.root())
        return begin_container(id, attributes);
    body_element& root = document_.make_root(id);
    root.set_attributes(attributes);
    open_.push_back(&root);
}

void html_builder::begin_container(tag id, const dom::attribute_list& attributes) {
    const tool::handle<block_element> opened =
        id == tag::fieldset ? new fieldset_element(fieldset_element::read_marker) : new block_element(id);
    append(opened, attributes);
    enter(*opened);
}

void html_builder::begin_table(const dom::attribute_list& attributes) {
    const auto table = tool::make_handle<table_element>();
    append(table, attributes);
    enter(*table);
    open_tables_.emplace_back(*table);
}

void html_builder::begin_row(const dom::attribute_list& attributes) {
    row_element& row = open_tables_.back().begin_row();
    row.set_attributes(attributes);
    enter(row);
}

void html_builder::begin_cell(tag id, const dom::attribute_list& attributes) {
    enter(open_tables_.back().place_cell(id, attributes));
}

void html_builder::end_element() {
    // A paragraph that is still open was cut off by the end of the input, and stays as it is.
    block_.release();
    const tool::handle<block_element> closed = open_.back();
    open_.pop_back();

    if (table_element* table = closed->as<table_element>()) {
        table->normalize_grid();
        open_tables_.pop_back();
    } else if (element* filler = closed->as_container() ? closed->ensure_text_block() : nullptr) {
        bind_loose_marks(*filler);
    }
    loose_marks_.clear();
}

void html_builder::add_rule(const dom::attribute_list& attributes) {
    append(tool::make_handle<rule_element>(), attributes);
}

} // namespace richtext
