/*
 * Reads a URL attribute and resolves it against a base, choosing between the text as written and
 * its unescaped form.
 */
#include "css/values/url_attribute.h"

#include "tool/url.h"
#include "view/data_request.h"

namespace css {

namespace {

tool::string made_absolute(const tool::string& text, std::string_view base_url) {
    if (text.empty() || text.front() == '#')
        return text;
    const tool::url parts(text);
    // A URL needs both a scheme and a host to stand by itself; with either missing it is combined
    // with the base.
    return parts.scheme.empty() || parts.host.empty() ? net::combine_url(base_url, text) : text;
}

bool is_local(const tool::url& target) {
    return target.scheme.empty() || target.scheme == "file" || target.scheme == "res";
}

} // namespace

tool::string resolve_url_attribute(const dom::attribute_list& attributes, std::string_view base_url, html::attr atom) {
    const tool::string written = attributes.get_narrow(atom);
    const tool::string resolved = made_absolute(written, base_url);
    // The scheme of the resolved URL decides on decoding, so resolving comes first and is repeated
    // on the unescaped text.
    if (written.find_char('%') < 0 || !is_local(tool::url(resolved)))
        return resolved;
    return made_absolute(tool::url::unescape(written), base_url);
}

} // namespace css
