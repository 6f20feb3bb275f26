#include "tool/url.h"

#include "tool/numbers.h"
#include "tool/token_splitter.h"

namespace tool {

namespace {

struct known_scheme {
    range name;
    int port;
    /// A URL that names no path means "/".
    bool has_root_path;
};

constexpr known_scheme known_schemes[] = {
    {"ftp", 21, true},    {"gopher", 70, false},  {"http", 80, true},
    {"https", 443, true}, {"socks", 1080, false}, {"svn", 3690, false},
};

constexpr range file_scheme = "file";

known_scheme scheme_named(range name) {
    const known_scheme* found = std::ranges::find(known_schemes, name, &known_scheme::name);
    return found != std::end(known_schemes) ? *found : known_scheme{name, 0, false};
}

bool skip_prefix(range& text, range prefix) {
    const bool found = starts_with_ignore_case(text, prefix);
    if (found)
        text.remove_prefix(prefix.size());
    return found;
}

/// Ends `text` before its first `separator`, and answers what followed that.
range split_off(range& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == range::npos)
        return {};
    return std::exchange(text, text.substr(0, at)).substr(at + 1);
}

/// The scheme or drive letter that `text` starts with, without its ':'; empty when there is none.
range leading_scheme(range text) {
    const auto end =
        std::ranges::find_if_not(text, [](char c) { return is_alnum(c) || c == '+' || c == '-' || c == '.'; });
    return end != text.end() && *end == ':' ? range(text.begin(), end) : range();
}

bool starts_with_drive(range path) {
    return leading_scheme(path).size() == 1;
}

/// The number that the leading digits give, or -1 when there are none or they pass the greatest port.
int port_number(range text) {
    constexpr int greatest = 65535;
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    if (digits == 0)
        return -1;
    int number = 0;
    for (const char digit : text.substr(0, digits)) {
        number = number * 10 + (digit - '0');
        if (number > greatest)
            return -1;
    }
    return number;
}

void parse_authority(range authority, url& parts) {
    if (authority.find('@') != range::npos) {
        range user = authority;
        authority = split_off(user, '@');
        parts.password = split_off(user, ':');
        parts.user = user;
    }
    if (const int port = port_number(split_off(authority, ':')); port > 0)
        parts.port = port;
    parts.host = string(authority).to_lower();
}

/// The length of the directories that two paths start with, without the last '/'. Case is ignored.
std::size_t common_prefix(range a, range b) {
    const std::size_t same = std::ranges::mismatch(a, b, {}, ascii_lower<char>, ascii_lower<char>).in1 - a.begin();
    const auto ends_segment = [&](range path) { return same == path.size() || path[same] == '/'; };
    if ((same == a.size() || same == b.size()) && ends_segment(a) && ends_segment(b))
        return same;
    const std::size_t separator = a.substr(0, same).find_last_of("/\\");
    return separator == range::npos ? 0 : separator;
}

string relative_path(range base, const url& target) {
    const range path = target.path;
    const std::size_t common = common_prefix(path, base);
    if (common == 0) {
        if (path.empty() || path == "/")
            return {};
        return path.starts_with('/') || target.host.empty() ? target.path : "/" + target.path;
    }
    if (common == path.size() && common == base.size())
        return {};

    string relative;
    for (const char c : base.substr(std::min(common + 1, base.size()))) {
        if (c == '/')
            relative += "../";
    }
    range rest = path.substr(common);
    skip_prefix(rest, "/");
    relative += rest;
    if (relative.ends_with("/"))
        relative.cut(-1);
    return relative.empty() ? "." : relative;
}

string with_query(string text, const url& parts) {
    return parts.query.empty() ? text : text.append('?').append(parts.query);
}

string with_query_and_fragment(string text, const url& parts) {
    text = with_query(std::move(text), parts);
    return parts.fragment.empty() ? text : text.append('#').append(parts.fragment);
}

/// What stands before the path.
string origin_of(const url& parts) {
    const bool is_file = parts.scheme.empty() || parts.scheme == file_scheme;
    if (is_file && !parts.host.empty() && parts.port == 0)
        return "file://" + parts.host;
    if (parts.scheme.empty() || parts.host.empty()) {
        if (!parts.path.empty() && (parts.scheme.empty() || parts.scheme == file_scheme))
            return "file://";
        return parts.scheme.empty() ? string() : parts.scheme + ':';
    }
    string origin = parts.scheme + (parts.port != 0 || parts.has_authority ? "://" : ":") + parts.host;
    if (parts.default_port != 0 && parts.port != parts.default_port)
        origin += string::format(":%d", parts.port);
    if (!parts.path.starts_with("/") && (parts.port != 0 || !parts.path.empty()))
        origin += '/';
    return origin;
}

} // namespace

void url::parse(range source) {
    string whole = source; // `source` may be one of the fields.
    whole.replace_char('\\', '/');
    clear();
    text = whole;

    range rest = text;
    if (skip_prefix(rest, "urn:")) {
        scheme = "urn";
        path = rest;
        return;
    }
    skip_prefix(rest, "url:");
    fragment = split_off(rest, '#');

    if (starts_with_drive(rest)) {
        // A Windows path cannot hold '?': what follows one is a query, which opens no other file.
        scheme = file_scheme;
        query = split_off(rest, '?');
        path = rest;
        return;
    }
    if (const range name = leading_scheme(rest); !name.empty()) {
        scheme = string(name).to_lower();
        port = default_port = scheme_named(scheme).port;
        rest.remove_prefix(name.size() + 1);
    }

    has_authority = skip_prefix(rest, "//");
    query = split_off(rest, '?');
    if (has_authority && scheme == file_scheme) {
        // "file:///C:/x" and "file://///server/x" have one '/' more than their paths; "file://server/x" names the
        // server as its host.
        const std::size_t slashes = std::min(rest.find_first_not_of('/'), rest.size());
        if (slashes == 0 && !starts_with_drive(rest)) {
            const range server = rest.substr(0, rest.find('/'));
            host = string(server).to_lower();
            rest.remove_prefix(server.size());
        }
        path = rest.substr(slashes == 1 || slashes == 3 ? 1 : 0);
        return;
    }
    if (has_authority) {
        const range authority = rest.substr(0, rest.find('/'));
        parse_authority(authority, *this);
        rest.remove_prefix(authority.size());
        if (rest.empty() && scheme_named(scheme).has_root_path)
            rest = "/";
    }
    path = rest;
}

string url::to_string(bool path_only) const {
    return with_query_and_fragment(path_only ? path : origin_of(*this) + path, *this);
}

string url::file_path() const {
    return host.empty() ? path : "//" + host + path;
}

string url::path_and_query() const {
    return with_query(path, *this);
}

void url::resolve(const url& base) {
    if (!scheme.empty() && (!host.empty() || scheme != base.scheme))
        return;
    scheme = base.scheme;
    default_port = base.default_port;
    if (!host.empty()) {
        if (port == 0)
            port = default_port;
    } else {
        host = base.host;
        port = base.port;
        has_authority = base.has_authority;
        if (path.empty())
            path = base.path;
        else if (!path.starts_with("/") && !starts_with_drive(path))
            path = base.directory() + path;
        else if (starts_with_drive(base.path) && path.starts_with("/") && !path.starts_with("//"))
            path = base.path.substr(0, 2) + path; // a path from the root stays on the base's drive
    }
    normalize_path();
}

string url::relative_to(const url& target) const {
    if (target.scheme != scheme || target.host != host || target.port != port)
        return target.text;
    return with_query_and_fragment(relative_path(path, target), target);
}

void url::normalize_path() {
    array<range> segments;
    // ".." climbs no higher than the drive of a path that names one.
    const int root_segments = starts_with_drive(path) ? 1 : 0;
    for (const range segment : token_splitter(path, '/')) {
        if (segment == "..") {
            if (segments.size() > root_segments)
                segments.pop();
        } else if (!segment.empty() && segment != ".")
            segments.push(segment);
    }

    const bool names_server = scheme == file_scheme && path.starts_with("//");
    string normal = names_server ? "//" : path.starts_with("/") ? "/" : "";
    for (const range segment : segments)
        normal.append(segment).append('/');
    if (!segments.empty() && !path.ends_with("/"))
        normal.cut(-1);
    path = normal;
}

string url::directory() const {
    const int separator = path.find_last_char('/');
    return separator > 0 ? path.substr(0, separator + 1) : string();
}

string url::file_name() const {
    const int separator = path.find_last_char('/');
    return separator > 0 ? path.substr(separator + 1) : path;
}

string url::name_without_extension() const {
    const string name = file_name();
    const int point = name.find_last_char('.');
    return point > 0 ? name.substr(0, point) : name;
}

string url::extension() const {
    const string name = file_name();
    const int point = name.find_last_char('.');
    return point > 0 ? name.substr(point + 1) : string();
}

string url::escape(range text, bool form_field) {
    constexpr range hex_digits = "0123456789ABCDEF";
    string escaped;
    for (const char c : text) {
        const bool is_form_syntax = c == '+' || c == '&' || c == '=';
        if (form_field && c == ' ') {
            escaped += '+';
        } else if (!form_field && c == '\\') {
            escaped += '/';
        } else if (is_form_syntax ? !form_field : is_safe_char(c)) {
            escaped += c;
        } else {
            const auto byte = static_cast<std::uint8_t>(c);
            escaped.append('%').append(hex_digits[byte / 16]).append(hex_digits[byte % 16]);
        }
    }
    return escaped;
}

string url::unescape(range text) {
    string plain;
    while (!text.empty()) {
        const bool has_code = text.size() >= 3 && text[0] == '%' && is_hex_digit(text[1]) && is_hex_digit(text[2]);
        if (const int code = has_code ? digit_value(text[1]) * 16 + digit_value(text[2]) : 0; code != 0) {
            plain += static_cast<char>(code);
            text.remove_prefix(3);
        } else {
            plain += text.front();
            text.remove_prefix(text.starts_with("%%") ? 2 : 1);
        }
    }
    return plain;
}

bool url::is_escaped(range text) noexcept {
    return text.find('%') != range::npos &&
           std::ranges::all_of(text, [](char c) { return c == '%' || is_safe_char(c); });
}

bool url::is_safe_char(char c) noexcept {
    return is_alnum(c) || range("/:$-_.!*'(),?&=").find(c) != range::npos;
}

} // namespace tool
