#pragma once

#include "richtext/document/text/text_block.h"

#include <span>

namespace richtext {

/// Places the measured runs of `block` on lines of its width, floats its floating objects in its parent, and answers
/// the height that the lines reach.
int layout_lines(gfx::graphics& surface, text_block& block, std::span<text_run> runs);

} // namespace richtext
