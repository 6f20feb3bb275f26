/*
 * Turns the plain text of a number into display text through the Windows locale functions. A
 * "-format" setting is first parsed into an amount_format, in which fields that are not declared
 * keep their defaults. format_amount then copies those fields into the record that Windows
 * expects. Without settings it passes no record, and the locale decides the form.
 */
#include "builtin_behaviors/edit/locale_format.h"

#include "platform/win32.h"
#include "tool/declarations.h"
#include "tool/numbers.h"

namespace behavior {
namespace {

constexpr int max_formatted_length = 256;

/// Windows does not write through the pointers of its format records.
wchar_t* record_text(const tool::ustring& text) {
    return const_cast<wchar_t*>(text.c_str());
}

/// The fields that the records of numbers and currencies share.
template <typename Record>
Record record_of(const amount_format& format) {
    Record record{};
    record.NumDigits = format.fraction_digits;
    record.LeadingZero = format.leading_zero;
    record.Grouping = format.grouping;
    // The record only points into the strings of the format, so the format must outlive it.
    // format_amount keeps its local settings alive across the call for this.
    record.lpDecimalSep = record_text(format.decimal_separator);
    record.lpThousandSep = record_text(format.grouping_separator);
    // False becomes order 0, which writes (1.1), and true becomes order 1, which writes -1.1.
    record.NegativeOrder = format.negative_sign;
    return record;
}

} // namespace

std::optional<amount_format> amount_format::parse(std::wstring_view text) {
    tool::text_map declared;
    if (!tool::parse_declarations(text, declared))
        return {};

    const auto read = [&]<typename Setting>(std::string_view name, Setting& setting) {
        const tool::ustring* const word = declared.find(name);
        if (!word)
            return;
        // Any word other than "true", in whatever case, reads as false, so "yes" switches a
        // setting off.
        if constexpr (std::is_same_v<Setting, bool>)
            setting = tool::equals_ignore_case(word->view(), "true");
        else if constexpr (std::is_same_v<Setting, int>)
            setting = tool::to_int(word->view());
        else
            setting = *word;
    };
    amount_format format;
    read("fdigits", format.fraction_digits);
    read("grouping", format.grouping);
    read("leading-zero", format.leading_zero);
    read("negative-sign", format.negative_sign);
    read("currency-after", format.currency_after);
    read("currency-sep", format.decimal_separator);
    read("grouping-sep", format.grouping_separator);
    read("currency", format.currency);
    return format;
}

std::wstring format_amount(amount_kind kind, const std::wstring& text, const std::optional<amount_format>& format) {
    const amount_format settings = format.value_or(amount_format());
    // Windows demands flags of 0 whenever a record is passed.
    const DWORD flags = format ? 0 : LOCALE_NOUSEROVERRIDE;
    wchar_t formatted[max_formatted_length];
    int size = 0;
    if (kind == amount_kind::number) {
        const auto record = record_of<NUMBERFMTW>(settings);
        // With 3 fraction digits and a space as the grouping separator, "1234.5" becomes "1
        // 234.500".
        size = GetNumberFormatW(LOCALE_USER_DEFAULT, flags, text.c_str(), format ? &record : nullptr, formatted,
                                max_formatted_length);
    } else {
        auto record = record_of<CURRENCYFMTW>(settings);
        record.PositiveOrder = settings.currency_after;
        record.lpCurrencySymbol = record_text(settings.currency);
        size = GetCurrencyFormatW(LOCALE_USER_DEFAULT, flags, text.c_str(), format ? &record : nullptr, formatted,
                                  max_formatted_length);
    }
    // The size counts the terminating null and is 0 on failure, as for a text with letters or a
    // result too long for the buffer.
    return size > 1 ? std::wstring(formatted, size - 1) : std::wstring();
}

} // namespace behavior
