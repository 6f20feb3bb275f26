#include "css/cascade/list_value.h"

#include <string>

#include "css/values/interned_text.h"

namespace css {

namespace {

constexpr std::string_view after_mark = "~ ";
constexpr std::string_view before_mark = " ~";

/// `added` begins with its separating space. A mark at the end of `list` stays at the end.
std::string appended(std::string list, std::string_view added) {
    if (list.empty())
        return std::string(added.substr(std::min(added.find_first_not_of(' '), added.size())));
    return list.insert(list.size() - (list.ends_with(before_mark) ? before_mark.size() : 0), added);
}

/// `added` ends with its separating space. A mark at the start of `list` stays at the start.
std::string prepended(std::string list, std::string_view added) {
    if (list.empty())
        return std::string(added.substr(0, added.find_last_not_of(' ') + 1));
    return list.insert(list.starts_with(after_mark) ? after_mark.size() : 0, added);
}

} // namespace

tool::string merge_list_value(const tool::string& earlier, const tool::string& later) {
    const std::string_view added = later;
    if (added.empty())
        return earlier;
    if (added.starts_with(after_mark))
        return intern_text(appended(earlier.c_str(), added.substr(1)));
    if (added.ends_with(before_mark))
        return intern_text(prepended(earlier.c_str(), added.substr(0, added.size() - 1)));
    return intern_text(added);
}

} // namespace css
