#include "richtext/editing/html_format.h"

#include "richtext/document/html/markers.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"
#include "tool/url.h"

namespace richtext {
namespace {

constexpr std::size_t header_length = 97;

/// The fragment's offsets are those in `html`.
tool::string with_header(std::string_view html, std::size_t fragment_start, std::size_t fragment_end) {
    const auto offset = [](std::size_t in_html) { return static_cast<unsigned>(header_length + in_html); };
    return tool::string::format("Version:1.0\r\nStartHTML:%08u\r\nEndHTML:%08u\r\n"
                                "StartFragment:%08u\r\nEndFragment:%08u\r\n",
                                offset(0), offset(html.size()), offset(fragment_start), offset(fragment_end)) +
           html;
}

struct header {
    int start_html = 0, end_html = 0, start_fragment = 0, end_fragment = 0;
    tool::string source_url;
    /// What follows the header's last line.
    std::string_view rest;
};

constexpr std::pair<std::string_view, int header::*> offset_fields[] = {
    {"StartHTML", &header::start_html},
    {"EndHTML", &header::end_html},
    {"StartFragment", &header::start_fragment},
    {"EndFragment", &header::end_fragment},
};

header read_header(std::string_view block) {
    header read;
    for (read.rest = block;;) {
        while (!read.rest.empty() && static_cast<unsigned char>(read.rest.front()) <= ' ')
            read.rest.remove_prefix(1);
        const std::string_view line = read.rest.substr(0, read.rest.find_first_of("\r\n"));
        const std::size_t colon = line.find(':');
        const bool is_past = read.start_html > 0 && read.rest.data() - block.data() >= read.start_html;
        if (is_past || colon == line.npos || line.find('<') < colon)
            return read;

        const std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
        for (const auto& [key, field] : offset_fields) {
            if (tool::equals_ignore_case(name, key))
                read.*field = tool::to_int(value);
        }
        if (tool::equals_ignore_case(name, "SourceUrl"))
            read.source_url = tool::narrow_url(tool::ustring::from_utf8(tool::url::unescape(value)));
        read.rest.remove_prefix(line.size());
    }
}

/// The part of `block` between two offsets, if it lies inside `bounds`, which is a part of it too.
std::optional<std::string_view> part_of(std::string_view block, int from, int to, std::string_view bounds) {
    const std::ptrdiff_t first = bounds.data() - block.data();
    if (from <= 0 || from < first || to <= from || to > first + std::ssize(bounds))
        return std::nullopt;
    return block.substr(from, to - from);
}

} // namespace

tool::string make_html_format(std::string_view document) {
    const tool::string html = tool::string::concat(document, "\r\n");
    const std::size_t head_end = document.find("</head>");
    if (head_end == document.npos)
        return with_header(html, 0, document.size());

    const std::size_t root = document.find('<', head_end + 1);
    const std::size_t content = document.find('>', root) + 1;
    // Plain text is written as it is, so it may hold anything that looks like a marker.
    if (document.substr(root).starts_with("<plaintext"))
        return with_header(html, content, document.rfind("</plaintext>"));
    if (const std::size_t marker = document.find(start_fragment_marker); marker != document.npos)
        return with_header(html, marker, document.find(end_fragment_marker));
    return with_header(html, content, document.rfind("\r\n</body>"));
}

tool::string wrap_html_format(std::string_view markup) {
    const auto unless_held = [&](std::string_view marker) {
        return markup.find(marker) == markup.npos ? tool::string::concat(marker, "\r\n") : tool::string();
    };
    const tool::string html = "<xw><body>" + unless_held(start_fragment_marker) + markup +
                              unless_held(end_fragment_marker) + "\r\n</body>\r\n</xw>";
    return with_header(html, html.find(start_fragment_marker), html.find(end_fragment_marker));
}

std::optional<html_format_parts> parse_html_format(std::string_view block) {
    const header read = read_header(block);
    if (read.start_html == 0)
        return std::nullopt;
    // Some programs count the terminator in.
    const int end_html = std::min(read.end_html, static_cast<int>(block.size()));
    const std::string_view context = part_of(block, read.start_html, end_html, block).value_or(std::string_view());
    const std::string_view whole = context.empty() ? read.rest : context;
    return {{read.source_url, context, part_of(block, read.start_fragment, read.end_fragment, whole).value_or(whole)}};
}

} // namespace richtext
