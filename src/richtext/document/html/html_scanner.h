#pragma once

#include "dom/attribute_list.h"
#include "richtext/document/tags.h"
#include "view/html/charset.h"

#include <functional>
#include <string_view>
#include <vector>

namespace richtext {

enum class html_token {
    end, ///< Also a zero byte where a token would start, and a tag that is cut off.
    start_tag,
    empty_tag, ///< A start tag closed by "/>".
    end_tag,
    text,    ///< A run without white space.
    space,   ///< A run of white space.
    newline, ///< One line feed of preformatted content.
};

enum class scan_mode {
    normal,       ///< A run of white space reads as one space.
    preformatted, ///< White space is kept, and line feeds are tokens.
    raw,          ///< The same, and there are neither tags nor character references.
};

/// Cuts HTML into tokens, in one pass. It skips comments, and never fails. The input has to outlive it.
class html_scanner {
public:
    /// Input that is not known to be UTF-8 is read as such when it is valid, and else in the ANSI code page, until a
    /// character set is named.
    html_scanner(std::string_view input, bool is_utf8);

    html_token next_token();
    /// Makes `next_token` answer the last token again.
    void push_back() { pushed_back_ = true; }

    /// Of the last tag.
    richtext::tag tag() const { return tag_; }
    /// Of the last start tag. A "style" with a value is left out.
    const dom::attribute_list& attributes() const { return attributes_; }
    /// Of the last text or space token.
    std::wstring_view text() const { return text_; }

    void set_mode(scan_mode mode) { mode_ = mode; }
    /// Holds from the cursor on. Input that is known or was said to be UTF-8 stays so.
    void set_charset(std::string_view name);

    /// Calls `reached` once, before the first token that starts at or after the byte `offset`.
    void set_mark(std::size_t offset, std::function<void()> reached);

    /// Move past the element's end tag. Without one they don't move, and the body is empty.
    std::string_view read_script_body();
    void skip_style();

private:
    struct mark {
        std::size_t offset;
        std::function<void()> reached;
    };

    bool at_end() const { return cursor_ >= input_.size(); }
    char32_t read_char();
    char32_t read_reference();
    bool skip_spaces();
    bool skip_past(std::string_view text);
    std::string_view read_name(std::string_view stops);
    /// Finds lower-case `text` in any letter case. `missing` remembers a failure, so that no search is repeated.
    std::size_t find_end_tag(std::string_view text, bool& missing) const;

    html_token scan();
    void report_marks();
    html_token scan_run(bool of_spaces);
    html_token scan_tag();
    html_token scan_attributes();
    bool scan_attribute_value(tool::ustring& value);

    std::string_view input_;
    std::size_t cursor_ = 0;
    html::char_decoder decoder_;
    bool charset_is_final_;
    scan_mode mode_ = scan_mode::normal;
    /// Those not yet reached, the nearest last.
    std::vector<mark> marks_;

    html_token last_token_ = html_token::end;
    bool pushed_back_ = false;
    richtext::tag tag_ = tag::unknown;
    dom::attribute_list attributes_;
    tool::ustring text_;

    bool no_script_end_ = false;
    bool no_style_end_ = false;
};

} // namespace richtext
