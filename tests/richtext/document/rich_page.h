#pragma once

#include "gfx/image/bitmap.h"
#include "richtext/document/document.h"
#include "richtext/document/html/html_reader.h"
#include "richtext/document/html/html_writer.h"
#include "richtext/document/table/table_element.h"
#include "richtext/document/text/text_block.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

/// A rich-text document with an owner, but without an editor.
class rich_page final : public richtext::document_owner {
public:
    explicit rich_page(std::string_view html, std::wstring_view sheet = {}, std::string_view base_url = {});

    richtext::document* operator->() const { return document_; }
    richtext::document& operator*() const { return *document_; }

    /// Where the selection markers of the input stood.
    const richtext::marked_range& marks() const { return marks_; }
    const std::vector<tool::string>& requested_images() const { return requested_; }

    /// The element that these child indexes lead to from the root.
    richtext::element& at(std::initializer_list<int> path) const;
    richtext::text_block& text(std::initializer_list<int> path) const { return *at(path).as<richtext::text_block>(); }
    richtext::table_element& table(int index = 0) const { return *at({index}).as<richtext::table_element>(); }

    /// The root's children in short: `p(text)`, `ul[children]`, a cell's spans as `td:ROWSxCOLUMNS`, and `-` for a
    /// covered slot. An anonymous paragraph is `(text)`; '|' is a line break and '@' an embedded object.
    std::string outline() const;
    /// The whole document as it is saved, with the selection markers of the input.
    std::string saved(richtext::embedding_level level = richtext::embedding_level::none) const;
    /// What is saved of the root's content, without line breaks and indentation.
    std::string content() const;

    void layout(int width = 300);
    /// Laid out and painted on white.
    tool::handle<gfx::bitmap> picture(gfx::size size, richtext::paint_context&& context = {});

    const richtext::style& default_style() const override { return default_style_; }
    richtext::style_sheet& content_style_sheet() override { return sheet_; }
    void request_image(const tool::string& url, const tool::string&) override { requested_.push_back(url); }

private:
    richtext::style default_style_;
    richtext::style_sheet sheet_;
    std::vector<tool::string> requested_;
    tool::handle<richtext::document> document_;
    richtext::marked_range marks_;
};

/// As `rich_page::outline`.
std::string outline_of(const richtext::document& whole);

/// The body of a whole document, without line breaks and indentation.
std::string content_of(std::string_view saved);

/// An input and what it has to give.
struct text_case {
    const char* input;
    const char* expected;
};

} // namespace test
