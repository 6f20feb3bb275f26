#pragma once

#include "tool/char_properties.h"

#include <string_view>

namespace dom {

inline constexpr wchar_t soft_hyphen = 0x00AD;

/// Whether a segment ends before `unit`. `previous` is the class of the segment so far, and becomes that of the next.
bool segment_boundary(wchar_t unit, tool::char_property_mask& previous);

/// The length of the segment that a text, which is not empty, starts with: units of one character class, which are
/// measured and drawn together. Each ideograph, closing bracket, line end and placeholder is a segment by itself.
int segment_length(std::wstring_view text);

/// Whether a segment is written from right to left wherever it stands.
bool is_rtl_segment(std::wstring_view segment);

/// Whether a line may end after a segment.
bool allows_break_after(std::wstring_view segment);

} // namespace dom
