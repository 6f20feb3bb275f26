#pragma once

// The blocks that `element_call_behavior_method` offers to an element's behaviours.

#include "api/codes.h"
#include "tool/value.h"

#include <cstdint>

namespace api {

/// The head of every block; `kind`, a `method_id`, tells which block it is. `method_id::click` needs no more.
struct method_params {
    std::uint32_t kind = method_id::click;
};

/// `get_text` (out, valid until the text changes), `set_text` and `replace_selection` (in).
struct text_method_params : method_params {
    const wchar_t* text = nullptr;
    std::uint32_t length = 0;
};

/// `get_selection` (out) and `set_selection` (in).
struct selection_method_params : method_params {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

/// `get_caret_rect` (out).
struct caret_method_params : method_params {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// `get_selected_text` and `get_selected_html`: the UTF-16 units, or the UTF-8 bytes, go one at a time to `callback`
/// when it is set. A caller derives from the block to give the callback somewhere to put them.
struct text_callback_method_params : method_params {
    void (*callback)(text_callback_method_params* block, std::uint32_t unit) = nullptr;
};

/// `script_call`: a method by name.
struct script_method_params : method_params {
    const char* name = nullptr;
    std::uint32_t argument_count = 0;
    const tool::value* arguments = nullptr;
    tool::value result;
};

} // namespace api
