#pragma once

#include <string_view>

#include "dom/attribute_list.h"
#include "tool/string.h"

namespace view {
class document;
}

namespace css {

struct sheet_source;

/// Brings the style sheets that one parse of HTML meets into its document, and numbers them so that they take
/// precedence in document order. A sheet that the view cannot deliver at once is parsed when it arrives.
///
/// The HTML parser owns one, adds the STYLE and LINK elements to the tree itself, and hands their attributes over.
class sheet_loader {
public:
    /// `media` is the view's media type.
    sheet_loader(view::document& document, tool::string media);

    // `markup_url` is the URL of the markup that holds the element where that is of another origin than the document
    // (`view::foreign_source`), else empty. A STYLE element's scripts keep it, and what the element names is asked
    // for as that markup's.

    /// A STYLE element with its text.
    void on_style_element(const dom::attribute_list& attributes, std::wstring_view text,
                          const tool::string& markup_url = {});

    /// A STYLE element written as an empty-element tag, which may name its sheet in src. False when that sheet was
    /// asked for but not read.
    bool on_empty_style_element(const dom::attribute_list& attributes, const tool::string& markup_url = {});

    /// Whether a LINK element names a style sheet. The parser makes the href of such a link absolute.
    static bool is_sheet_link(const dom::attribute_list& attributes);

    /// A LINK element for which `is_sheet_link` holds. False when its sheet was asked for but not read.
    bool on_link_element(const dom::attribute_list& attributes, const tool::string& absolute_href,
                         const tool::string& markup_url = {});

    /// One more sheet, after all that came so far. False when it was not read.
    bool load_linked_sheet(const tool::string& url, const tool::string& markup_url = {});

private:
    sheet_source next_source(const tool::string& url, const tool::string& markup_url);

    view::document& document_;
    tool::string media_;
    unsigned sheet_count_ = 0;
};

/// Parses the UTF-8 text of a sheet that arrived for `document`, and for the imports of it that waited for it. `place`
/// is the `order_key` of its request, which holds its place among the document's sheets. False when nothing was read.
bool parse_document_sheet_text(std::string_view place, std::string_view utf8, view::document& document,
                               const tool::string& url, const tool::string& media);

} // namespace css
