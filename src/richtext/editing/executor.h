#pragma once

// The one way in for every editing command: tool bars, script methods and keys all come through `execute`.

#include "richtext/editing/editor.h"
#include "view/origin.h"

#include <string_view>

namespace richtext {

/// What a command takes besides its code. Each command reads only the field that it needs.
struct command_argument {
    /// The format entry of 512 to 515 (a `document::format_index`), the flag word of 768 (`match_case`) and of 771
    /// (not 0 restarts the check).
    int value = 0;
    /// The UTF-8 markup of 262.
    std::string_view html;
    /// What 768 finds, and what 769 puts in the place of the selected text.
    std::wstring_view text;
    /// Given to the blocks that 516 to 530 and 772 to 778 retag.
    const dom::attribute_list* attributes = nullptr;
    /// The origin of what issued the command (a script, a tool bar button, a menu item, a page's key binding); null
    /// for the user's own keys and for the host. A command that reaches beyond the document (the pastes read the
    /// clipboard) runs only when that origin may use what it reaches (`view::may_use`).
    const view::origin* issuer = nullptr;
};

/// The flag of 768's word.
inline constexpr int match_case = 0x20;

/// Answers false, and does nothing, for a command that doesn't apply here; any code outside the set is such a command.
/// Select all and the insertion of a column answer false even when they have done their work.
bool execute(editor& target, command code, const command_argument& argument = {});

} // namespace richtext
