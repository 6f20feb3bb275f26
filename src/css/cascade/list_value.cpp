/*
 * Merges the texts of behaviour lists and, in a separate text, keeps track of which source
 * declared their names. The mark "~ " in front of a list or " ~" behind it decides whether the
 * list joins another or replaces it, and a mark survives a merge, so that the result can itself
 * join a further list. The source text has one line per name and is read through for_each_source;
 * where a name turns up twice, the line that was there first counts.
 */
#include "css/cascade/list_value.h"

#include <string>

#include "css/values/interned_text.h"

namespace css {

namespace {

constexpr std::string_view after_mark = "~ ";
constexpr std::string_view before_mark = " ~";

/// `added` begins with its separating space. A mark at the end of `list` stays at the end.
std::string appended(std::string list, std::string_view added) {
    // With nothing to join, the separating space goes: " b" gives "b". If `added` is all spaces
    // the search finds nothing, and the clamp to its size yields an empty text where substr would
    // throw.
    if (list.empty())
        return std::string(added.substr(std::min(added.find_first_not_of(' '), added.size())));
    // "a ~" with " b" becomes "a b ~": the insertion goes in at 3 - 2 = 1, before the mark.
    return list.insert(list.size() - (list.ends_with(before_mark) ? before_mark.size() : 0), added);
}

/// `added` ends with its separating space. A mark at the start of `list` stays at the start.
std::string prepended(std::string list, std::string_view added) {
    // For a text of spaces alone, npos + 1 wraps to 0, which gives an empty result.
    if (list.empty())
        return std::string(added.substr(0, added.find_last_not_of(' ') + 1));
    // "~ a" with "b " becomes "~ b a".
    return list.insert(list.starts_with(after_mark) ? after_mark.size() : 0, added);
}

} // namespace

bool joins_list(std::string_view later) {
    return later.starts_with(after_mark) || later.ends_with(before_mark);
}

namespace {

/// Calls `take(name, source)` for each line of `sources`.
template <typename Take>
void for_each_source(std::string_view sources, Take take) {
    while (!sources.empty()) {
        const std::size_t end = std::min(sources.find('\n'), sources.size());
        const std::string_view line = sources.substr(0, end);
        // The clamp lets the last line do without its newline, as end + 1 would then lie past the
        // end.
        sources.remove_prefix(std::min(end + 1, sources.size()));
        // Only the first blank divides, so a source may hold blanks itself. A line without one is
        // passed over.
        const std::size_t blank = line.find(' ');
        if (blank != line.npos)
            take(line.substr(0, blank), line.substr(blank + 1));
    }
}

} // namespace

tool::string list_sources(std::string_view list, std::string_view source) {
    std::string lines;
    if (source.empty())
        return {};
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(' ', start), list.size());
        const std::string_view name = list.substr(start, end - start);
        start = end + 1;
        // Looking the name up in the lines made so far keeps a repeated name to one line. This
        // relies on `source` not being empty, which was settled above.
        if (name.empty() || name == "~" || name == "none" || !source_of_name(lines, name).empty())
            continue;
        lines.append(name).append(1, ' ').append(source).append(1, '\n');
    }
    return intern_text(lines);
}

tool::string join_list_sources(const tool::string& earlier, const tool::string& later) {
    if (later.empty())
        return earlier;
    if (earlier.empty())
        return later;
    std::string lines(earlier.view());
    for_each_source(later.view(), [&](std::string_view name, std::string_view source) {
        if (source_of_name(lines, name).empty())
            lines.append(name).append(1, ' ').append(source).append(1, '\n');
    });
    return intern_text(lines);
}

std::string_view source_of_name(std::string_view sources, std::string_view name) {
    std::string_view found;
    for_each_source(sources, [&](std::string_view listed, std::string_view source) {
        if (found.empty() && listed == name)
            found = source;
    });
    // A view into `sources`, good only while that text lives.
    return found;
}

tool::string merge_list_value(const tool::string& earlier, const tool::string& later) {
    const std::string_view added = later;
    if (added.empty())
        return earlier;
    // Cutting just the "~" leaves the space that separates the names: "~ b" is passed on as " b".
    // This mark is tested first, so "a" with "~ b ~" gives "a b ~".
    if (added.starts_with(after_mark))
        return intern_text(appended(earlier.c_str(), added.substr(1)));
    if (added.ends_with(before_mark))
        return intern_text(prepended(earlier.c_str(), added.substr(0, added.size() - 1)));
    return intern_text(added);
}

} // namespace css
