#pragma once

#include "gfx/geometry.h"
#include "tool/value.h"

#include <cstdint>

namespace view {
class origin;
}

namespace behavior {

/// What a method-call block asks for. Hosts pass these numbers, and further ones of their own.
enum class method_kind : std::uint32_t {
    click = 0,
    get_text = 1,
    set_text = 2,
    get_selection = 3,
    set_selection = 4,
    replace_selection = 5,
    get_scroll_values = 6,
    set_scroll_values = 7,
    get_caret_rect = 8,
    get_selected_text = 9,
    get_selected_html = 10,
    exchange_frame_state = 254,
    script = 255,
};

/// The head of every method-call block; the kind tells which fields follow it. Hosts lay these blocks out themselves,
/// so they hold plain fields only.
struct method_call {
    method_kind kind = method_kind::click;
};

/// `get_text`, whose characters are valid until the text changes, `set_text` and `replace_selection`.
struct text_params : method_call {
    const wchar_t* text = nullptr;
    std::uint32_t length = 0;
};

/// `get_selection` and `set_selection`.
struct selection_params : method_call {
    std::uint32_t start = 0, end = 0;
};

/// `get_caret_rect`: filled in the element's coordinates.
struct caret_rect_params : method_call {
    int x = 0, y = 0, width = 0, height = 0;

    void set(const gfx::rect& caret) {
        x = caret.left;
        y = caret.top;
        width = caret.width();
        height = caret.height();
    }
};

/// `get_selected_text` and `get_selected_html`: the answer goes to the caller's function, one unit at a time.
struct text_callback_params : method_call {
    void (*callback)(text_callback_params* block, std::uint32_t unit) = nullptr;

    /// Takes 16-bit text or bytes. Without a callback they are dropped.
    void emit(const auto& units) {
        if (callback) {
            for (const auto unit : units)
                callback(this, unit);
        }
    }
};

/// A call of a behaviour's method by name.
struct script_call : method_call {
    script_call() : method_call{method_kind::script} {}

    const char* name = nullptr;
    std::uint32_t argument_count = 0;
    const tool::value* arguments = nullptr;
    tool::value result;
    /// The origin of the page script that makes the call; null when the host makes it.
    const view::origin* caller = nullptr;
};

} // namespace behavior
