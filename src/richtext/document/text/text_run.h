#pragma once

#include "richtext/document/inline_object.h"

namespace richtext {

/// Characters of one format and one line-breaking class, which are measured, placed and painted together. A control
/// character, an ideograph and an embedded object are each a run of their own.
struct text_run {
    // From measuring.
    int start = 0;
    int length = 0;
    int natural_width = 0;
    gfx::font_metrics font;
    bool breaks_after = false; ///< A line may end after the run.
    tool::handle<const richtext::style> style;
    tool::handle<inline_object> object;

    // From line layout, in the block's coordinates. All but `x` and `width` describe the run's line.
    int x = 0;
    int width = 0;
    int y = 0;
    int height = 0;
    int baseline = 0;

    int end() const { return start + length; }
    gfx::rect box() const { return {{x, y}, {width, height}}; }
    bool is_float() const { return object && object->is_floating(); }
};

} // namespace richtext
