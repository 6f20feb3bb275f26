/*
 * Turns a tree of values into xjson text and sends it piece by piece to a text sink. A `writer`
 * serves one call: it picks the form by the value's type, and arrays and maps come back to
 * `write_value` for what they hold. The stack of open containers bounds the depth, catches a
 * container that lies inside itself and sets the indentation of map entries, so whatever `enter`
 * pushes must be popped once that container is written.
 */
#include "tool/xjson.h"

#include "tool/numbers.h"

#include <cwctype>

namespace tool::xjson {

namespace {

bool is_bare_name(wrange text) {
    return !text.empty() && !text.starts_with('-') &&
           std::ranges::all_of(text, [](wchar_t c) { return std::iswalpha(c) || c == '_' || c == '-'; });
}

bool needs_escape(wchar_t unit) {
    return unit < ' ' || unit == '"' || unit == '\\';
}

ustring escape_of(wchar_t unit) {
    switch (unit) {
    case '\b': return L"\\b";
    case '\t': return L"\\t";
    case '\n': return L"\\n";
    case '\f': return L"\\f";
    case '\r': return L"\\r";
    default: return ustring::format(unit < ' ' ? L"\\u%.4x" : L"\\%c", unit);
    }
}

// The sign is written apart because the whole part can be 0: at a scale of 10000, -5000 splits
// into 0 and 5000 and gives "-0$5". Dividing before `abs` keeps the lowest 64-bit amount from
// overflowing. A whole amount loses all its fraction digits and ends in "$".
ustring currency_text(std::int64_t amount) {
    constexpr int decimals = 4;
    ustring fraction = int_to_text(std::abs(amount % currency_scale), 10, decimals);
    while (fraction.ends_with(L"0"))
        fraction.cut(-1);
    return ustring::format(L"%s%lld$%s", amount < 0 ? L"-" : L"", std::abs(amount / currency_scale), fraction);
}

class writer {
public:
    explicit writer(text_sink& out) : out_(out) {}

    void write_value(const value& source) {
        switch (source.type()) {
        case value_type::undefined: return put(L"undefined");
        case value_type::string: return write_string(source);
        case value_type::date_time: return put(L"0d" + source.to_text());
        case value_type::currency: return put(currency_text(source.as_int64()));
        case value_type::array: return write_array(*source.as_array());
        case value_type::map: return write_map(*source.as_map(), true);
        default: return put(source.to_text());
        }
    }

    void write_map(const map_object& map, bool with_braces) {
        if (!enter(map))
            return;
        if (with_braces)
            put(L"{");
        // The map is already on the stack here, so the entries of an outermost map get one tab,
        // with or without braces.
        const ustring new_line = L"\r\n" + ustring(open_.size(), L'\t');
        for (const value_pair& pair : map.items) {
            if (&pair != map.items.begin())
                put(L",");
            put(new_line);
            write_value(pair.key);
            put(L"\t:");
            write_value(pair.item);
        }
        if (with_braces)
            put(L"}");
        open_.pop();
    }

private:
    void put(wrange text) { out_.write_units(text); }

    /// False, with "undefined" written in its place, for a container that is too deep or lies inside itself.
    bool enter(const object& container) {
        // Only containers that are still open count, so one that occurs twice side by side is
        // written twice. After false nothing was pushed, and the caller must not pop.
        if (open_.size() >= max_value_depth || open_.contains(&container)) {
            write_value({});
            return false;
        }
        open_.push(&container);
        return true;
    }

    void write_array(const array_object& container) {
        if (!enter(container))
            return;
        put(L"[");
        for (const value& item : container.items) {
            if (&item != container.items.begin())
                put(L", ");
            write_value(item);
        }
        put(L"]");
        open_.pop();
    }

    void write_string(const value& source) {
        wrange rest = source.as_text();
        if (source.unit() == value_unit::name && is_bare_name(rest))
            return put(rest);
        put(L"\"");
        for (;;) {
            // For a"b the first pass writes a and \", and the second finds nothing to escape,
            // writes b and ends.
            const std::size_t plain = std::ranges::find_if(rest, needs_escape) - rest.begin();
            put(rest.substr(0, plain));
            if (plain == rest.size())
                break;
            put(escape_of(rest[plain]));
            rest.remove_prefix(plain + 1);
        }
        put(L"\"");
    }

    text_sink& out_;
    /// The containers being written, outermost first.
    array<const object*> open_;
};

} // namespace

void write(const value& source, text_sink& out, bool body) {
    // Only the outermost map can go without braces, as nested ones come through `write_value`,
    // which asks for them.
    if (body && source.is_map())
        writer(out).write_map(*source.as_map(), false);
    else
        writer(out).write_value(source);
}

ustring to_text(const value& source, bool body) {
    ustring_sink sink;
    write(source, sink, body);
    return sink.text();
}

} // namespace tool::xjson
