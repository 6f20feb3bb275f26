/*
 * Completes, cleans and shortens the URLs of a document. Each function parses the 16-bit text as
 * UTF-8 and converts the result back, while the ANSI base is converted just before it is combined
 * with a target. Image sources pass through `resolve_url` first and are cleaned afterwards.
 */
#include "richtext/document/urls.h"

#include "tool/link_detection.h"
#include "tool/narrow_url.h"
#include "tool/utf8.h"

namespace richtext {
namespace {

/// URLs are taken apart as UTF-8, while a base is ANSI text.
tool::url as_utf8(const tool::url& base) {
    return tool::url(tool::wide_url(base.text).to_utf8());
}

/// Escaped bytes are UTF-8 when they can be, and else ANSI text.
tool::ustring unescaped(const tool::ustring& url) {
    // "%C3%A9" is valid UTF-8 and gives one accented letter. A lone "%E9" is not, so the text is
    // unescaped again from its ANSI form.
    const tool::string bytes = tool::url::unescape(url.to_utf8());
    if (tool::is_valid_utf8(tool::as_bytes(bytes)))
        return tool::ustring::from_utf8(bytes);
    return tool::ustring::from_ansi(tool::url::unescape(tool::string::from_wide(url.view())).view());
}

} // namespace

tool::ustring resolve_url(const tool::url& base, const tool::ustring& url) {
    tool::url target(url.to_utf8());
    const bool is_relative = target.scheme.empty() && !url.empty() && url.front() != L'#';
    // The parser can report "file" for text that does not begin with "file:". Such a path is
    // resolved even when the base has no scheme.
    const bool is_drive_path = target.scheme == "file" && !tool::starts_with_ignore_case(url, L"file:");
    if (!is_drive_path && (!is_relative || base.scheme.empty()))
        return url;
    target.resolve(as_utf8(base));
    return tool::ustring::from_utf8(target.to_string());
}

tool::ustring image_source_url(const tool::url& base, const tool::ustring& url) {
    tool::ustring source = resolve_url(base, url);
    source.replace_char(L'\\', L'/');
    // Parsed again, since resolving may have supplied the scheme.
    const tool::string scheme = tool::url(source.to_utf8()).scheme;
    return scheme == "http" || scheme == "https" ? source : unescaped(source);
}

tool::ustring relative_url(const tool::url& base, const tool::ustring& url) {
    const tool::url target(url.to_utf8());
    tool::ustring written = url;
    if (!base.scheme.empty() && target.scheme == base.scheme) {
        if (const tool::string relative = as_utf8(base).relative_to(target); !relative.empty())
            written = tool::ustring::from_utf8(relative);
    }
    // The length test keeps a URL that is just "/".
    if (written.length() > 1 && written.back() == L'/')
        written.cut(written.length() - 1);
    return written;
}

bool is_link_char(wchar_t unit) {
    constexpr std::wstring_view marks = L".:/-_@?=%&#";
    return tool::is_alnum(unit) || marks.find(unit) != marks.npos;
}

tool::string link_target(std::string_view word) {
    return tool::detect_link(word, tool::path_escapes::refused);
}

} // namespace richtext
