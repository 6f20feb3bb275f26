#pragma once

#include "product_behaviors/custom_behavior.h"

#include <functional>
#include <string>
#include <string_view>

namespace product {

/// Breaks the plain text of an element into lines by itself, by the Japanese rules: no line begins with a closing
/// bracket, small kana or punctuation, and none ends with an opening bracket or a dash. It writes CR LF where a line
/// would be wider than the element, measured in the element's font, so it wraps at the element's first paint. The
/// attribute "updated" marks an element that still waits for it.
class behavior_kinsoku_shori final : public custom_behavior {
public:
    behavior_kinsoku_shori() : custom_behavior(api::event_group::draw) {}

    void attached(element_handle element) override;
    bool unpack_draw(element_handle element, api::draw_params& params) override;
};

/// Whether a line may end with `before` and the next begin with `after`.
bool kinsoku_break_allowed(wchar_t before, wchar_t after);
/// A kanji followed by one of the kana that stay with it.
bool kinsoku_kana_tail(wchar_t before, wchar_t after);

/// Inserts CR LF into `text` where a line is wider than `width` and a break is allowed. `measure` gives the width of a
/// part of the text. Lines that fit and existing breaks stay.
std::wstring kinsoku_break_lines(std::wstring text, int width, const std::function<int(std::wstring_view)>& measure);

} // namespace product
