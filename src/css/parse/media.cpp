/*
 * Splits both lists at spaces and commas and seeks one name they share; "all" on the asking side
 * matches as soon as the view's media yield one medium.
 */
#include "css/parse/media.h"

#include <algorithm>

#include "tool/token_splitter.h"

namespace css {

namespace {

constexpr std::string_view separators = " ,";

bool name_matches(std::string_view media, std::string_view name) {
    for (const std::string_view medium : tool::token_splitter(media, separators)) {
        if (name == "all" || name == medium)
            return true;
    }
    return false;
}

} // namespace

bool media_list_matches(std::string_view media, std::string_view attribute) {
    for (const std::string_view name : tool::token_splitter(attribute, separators)) {
        if (!name.empty() && name_matches(media, name))
            return true;
    }
    // A filled attribute gets here only when none of its names matched, so "," fails while ""
    // matches.
    return attribute.empty();
}

bool media_matches(std::string_view media, std::span<const std::string> names) {
    return names.empty() || media.empty() ||
           std::ranges::any_of(names, [media](const std::string& name) { return name_matches(media, name); });
}

} // namespace css
