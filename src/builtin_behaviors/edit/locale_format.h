#pragma once

#include "tool/string.h"

#include <optional>

namespace behavior {

enum class amount_kind { number, currency };

/// The settings of a "-format" text, such as `fdigits: 3; grouping-sep: ' '`.
struct amount_format {
    int fraction_digits = 2;
    int grouping = 3;
    bool leading_zero = false;
    bool negative_sign = true; ///< Without it a negative amount stands in brackets.
    bool currency_after = true;
    tool::ustring decimal_separator = L".";
    tool::ustring grouping_separator = L",";
    tool::ustring currency;

    /// Nothing for a text that is no list of declarations.
    static std::optional<amount_format> parse(std::wstring_view text);
};

/// A number as `format` writes it, or else as the user's locale does. Empty for a text that is no plain number.
std::wstring format_amount(amount_kind kind, const std::wstring& text, const std::optional<amount_format>& format);

} // namespace behavior
