#pragma once

#include "gfx/graphics.h"

namespace gfx {

/// A right-to-left run as Uniscribe shapes it, for the length of one operation. Positions are in visual order.
class script_string : pinned {
public:
    static bool available();

    /// An empty run, or a lone control character, has no analysis: it measures as nothing and draws nothing.
    script_string(HDC dc, std::wstring_view text);
    ~script_string();

    text_hit x_to_index(int x) const;
    /// From the character's leading edge to its trailing one.
    span index_range(int index) const;
    void draw_selected(point top_left, int start, int end) const;

private:
    std::wstring_view text_;
    void* analysis_ = nullptr;
};

} // namespace gfx
