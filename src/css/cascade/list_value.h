#pragma once

#include <string_view>

#include "tool/string.h"

namespace css {

/// Joins two behaviour lists. A `later` that begins with "~ " goes after `earlier`, one that ends with " ~" goes before
/// it, and any other replaces it unless it is empty. The result is interned.
tool::string merge_list_value(const tool::string& earlier, const tool::string& later);

/// Whether `merge_list_value` puts `later` beside what is there instead of replacing it.
bool joins_list(std::string_view later);

// Who declared the names of a list: a line for each name that a resource of another origin than the document named,
// with the name, a blank and that resource's URL. Names of the document's own origin have no line, so a list that
// only they made has an empty text.

/// The lines for the names of `list` (marks and "none" left out), each declared by `source`; empty for an empty source.
tool::string list_sources(std::string_view list, std::string_view source);

/// The lines of both lists that join, each name once, the earlier one's first. The result is interned.
tool::string join_list_sources(const tool::string& earlier, const tool::string& later);

/// The URL of what declared `name` in `sources`, or empty when the document's own origin did.
std::string_view source_of_name(std::string_view sources, std::string_view name);

} // namespace css
