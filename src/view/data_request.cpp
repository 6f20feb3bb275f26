#include "view/data_request.h"

#include "tool/url.h"
#include "view/view.h"

#include <wininet.h>

namespace view {
namespace {

/// A kind that is not listed takes any type.
constexpr struct {
    data_kind kind;
    std::string_view pattern;
} accepted_types[] = {
    {data_kind::html, "text/*"},
    {data_kind::image, "image/*"},
    {data_kind::style_sheet, "text/*"},
    {data_kind::cursor, "image/*"},
    {data_kind::cursor, "application/*"},
    {data_kind::script, "text/*"},
    {data_kind::script, "application/json"},
    {data_kind::script, "application/*script"},
};

} // namespace

data_request::data_request(tool::string url, data_kind kind) : url(std::move(url)), kind(kind) {}

data_request::~data_request() = default;

bool data_request::accepts_content_type(std::string_view type) {
    content_type = type;
    bool is_restricted = false;
    for (const auto& accepted : accepted_types) {
        if (accepted.kind != kind)
            continue;
        if (content_type.matches(accepted.pattern))
            return true;
        is_restricted = true;
    }
    return !is_restricted || type.empty();
}

} // namespace view

namespace net {

tool::string combine_url(std::string_view base, std::string_view relative) {
    // A long address that names its scheme needs no base; one that does not is not joined.
    if (base.size() >= INTERNET_MAX_URL_LENGTH || relative.size() >= INTERNET_MAX_URL_LENGTH)
        return tool::url(relative).scheme.empty() ? tool::string() : tool::string(relative);
    tool::url target(relative);
    const tool::url origin(base);
    // A URL of another scheme, or one that names its server, stands as written; a file URL is written one way only.
    const bool is_complete =
        base.empty() || (!target.scheme.empty() && (!target.host.empty() || target.scheme != origin.scheme));
    if (is_complete && target.scheme != "file")
        return target.text;
    target.resolve(origin);
    return target.to_string();
}

bool is_server_url(const tool::url& url) {
    return url.scheme == "http" || url.scheme == "https" || (!url.host.empty() && url.port != 0);
}

bool is_server_url(std::string_view url) {
    return is_server_url(tool::url(url));
}

bool is_file_url(std::string_view url) {
    const tool::url parsed(url);
    return parsed.scheme == "file" || (parsed.scheme.empty() && !parsed.path.empty());
}

} // namespace net
