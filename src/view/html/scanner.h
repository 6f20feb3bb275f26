#pragma once

#include "dom/attribute_list.h"
#include "dom/dictionary.h"
#include "tool/string.h"
#include "view/html/charset.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace html {

enum class token {
    end = 0, ///< Also when the input ends inside a tag.
    start_tag = 1,
    empty_tag = 2, ///< A start tag closed by "/>".
    end_tag = 3,
    text = 4,
    white_space = 5,
    line_break = 6,
};

/// Turns the bytes of a document into tokens. Comments and declarations leave nothing behind, character references are
/// resolved, the direction marks are dropped, and a character of the private-use range reads as '?'.
class scanner {
public:
    /// How deep includes may nest; one more counts as a cycle.
    static constexpr std::size_t max_include_depth = 32;

    /// `bytes` must outlive the scanner. They are UTF-8 when flagged or marked so, else in the ANSI code page until
    /// `set_charset` names another. `url` is the document's, which no include may repeat.
    scanner(std::string_view bytes, bool is_utf8, tool::string url = {});

    token next_token();

    /// Has the next read give the current token again.
    void push_back() { pushed_back_ = true; }

    // The current token.

    token kind() const { return kind_; }
    bool is_start_tag() const { return kind_ == token::start_tag || kind_ == token::empty_tag; }
    html::tag tag() const { return tag_; }
    const dom::attribute_list& attributes() const { return attributes_; }
    std::wstring_view text() const { return text_; }

    /// The line that the cursor is in, from 1.
    int line();

    /// While set, every space is kept, and tabs and line ends are tokens of their own. Answers the setting before.
    bool keep_white_space(bool keep) { return std::exchange(input_.keeps_white_space, keep); }

    /// The characters up to the exact end tag of `element`, which is consumed.
    tool::ustring read_raw_text(html::tag element);

    /// Drops the tokens up to the end tag that closes the current element.
    void skip_element(html::tag element);

    /// Reads `bytes` next, in the present character set, and then goes on with the present input.
    void push_include(const tool::string& url, tool::string bytes);

    std::size_t include_depth() const { return includes_.size(); }
    /// The URL of the innermost include that is being read; empty outside includes.
    tool::string include_url() const { return includes_.empty() ? tool::string() : includes_.back().url; }

    /// Applies to the bytes not read yet. UTF-8 input stays UTF-8.
    void set_charset(std::string_view name);
    /// At a META start tag: applies the character set that it gives as its content type, if it gives one.
    void take_meta_charset();

private:
    static constexpr char32_t no_char = ~char32_t{};

    struct input {
        const char* cursor;
        const char* end;
        char_decoder decoder;
        bool keeps_white_space = false;
    };

    struct include_frame {
        tool::string url;
        tool::string bytes;
        input outer;
    };

    bool at_end() const { return input_.cursor == input_.end; }
    std::string_view rest() const { return {input_.cursor, input_.end}; }
    bool skip_byte(char byte);
    bool skip_past(std::string_view text);
    bool skip_spaces();
    void switch_input(const input& next);
    bool leave_include();

    char32_t read_char();
    void unread_char() { input_.cursor = char_start_; }
    char32_t read_reference();
    void append_resolved(char32_t character, tool::ustring& text);
    void append_plain_characters(tool::ustring& text);

    /// These give nothing for input that leaves no token behind.
    std::optional<token> read_token();
    std::optional<token> read_markup();

    token single_char_token(token kind, wchar_t unit);
    token read_run(char32_t first);
    void read_tag_name();
    token read_attributes();
    bool read_attribute();
    bool read_attribute_value(tool::ustring& value);
    tool::ustring& attribute_slot(attr atom);

    tool::string url_;
    input input_;
    const char* char_start_ = nullptr; ///< Of the character last read.
    std::vector<include_frame> includes_;

    /// Lines are counted on demand: `line_` is the line at `counted_to_`.
    const char* counted_to_;
    int line_ = 1;

    token kind_ = token::end;
    bool pushed_back_ = false;
    html::tag tag_ = tag::unknown;
    dom::attribute_list attributes_;
    std::unordered_map<attr, int> attribute_places_; ///< Used only once a tag has too many attributes to search.
    tool::ustring text_;
};

} // namespace html
