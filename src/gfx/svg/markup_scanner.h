#pragma once

#include "gfx/svg/numbers.h"

#include <string>
#include <string_view>

namespace agg_svg {

/// Splits markup in an ASCII-compatible encoding into tokens. It knows neither nesting nor namespaces. Declarations
/// and processing instructions come as start tags whose names begin with '!' or '?'.
class markup_scanner {
public:
    enum class token {
        error = -1,
        end_of_input,
        tag_start, ///< a start tag's name
        end_tag,
        head_end,          ///< the '>' of a start tag
        empty_element_end, ///< "/>"
        attribute,
        text,
        comment,
        cdata,
    };

    /// The input ends at its first zero byte, if it has one. It must outlive the scanner.
    explicit markup_scanner(std::string_view input) : rest_(input.substr(0, input.find('\0'))) {}

    token next() { return in_start_tag_ ? scan_attribute() : scan_text(); }

    /// Of the last start or end tag.
    std::string_view tag_name() const { return tag_name_; }
    std::string_view attribute_name() const { return attribute_name_; }
    /// Of the last attribute, text, comment or CDATA section.
    std::string_view value() const { return value_; }

private:
    token scan_text();
    token scan_tag();
    token scan_section(std::string_view closer, token kind);
    token scan_attribute();
    token scan_attribute_value();
    bool skip_internal_subset();
    void scan_value_until(std::string_view terminators);
    void scan_entity();

    bool take(std::string_view expected) { return skip_prefix(rest_, expected); }
    std::string_view take_name(std::string_view terminators);
    void skip_space();

    std::string_view rest_;
    bool in_start_tag_ = false;
    std::string_view tag_name_;
    std::string_view attribute_name_;
    std::string value_;
};

} // namespace agg_svg
