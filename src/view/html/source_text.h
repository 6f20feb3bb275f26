#pragma once

#include "tool/string.h"

#include <string_view>

namespace html {

/// The bytes of a whole document, in a form that the scanner reads: UTF-16 of either byte order is turned into UTF-8.
class source_text {
public:
    /// `bytes` must outlive this.
    explicit source_text(std::string_view bytes);

    std::string_view bytes() const { return bytes_; }

    /// When false, the document names its own character set.
    bool is_utf8() const { return is_utf8_; }

private:
    tool::string converted_;
    std::string_view bytes_;
    bool is_utf8_ = true;
};

/// Narrow text with the characters that mean something in markup written as references.
tool::string escape_for_markup(std::string_view text);

} // namespace html
