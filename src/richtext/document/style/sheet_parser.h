#pragma once

#include "richtext/document/style/style_sheet.h"

namespace richtext {

/// The rules of a style-sheet text, in source order.
std::vector<style_rule> parse_style_rules(std::wstring_view text, const tool::string& source_name);

} // namespace richtext
