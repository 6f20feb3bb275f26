#pragma once

// The "richtext:" commands that elements of a page give the editor, the states that the editor keeps on those
// elements, and the behaviour of the tool bar that holds them.

#include "dom/behavior/event_handler.h"
#include "richtext/editing/commands.h"

#include <optional>

namespace richtext {

class richtext_behavior;

/// What a command element's "command" attribute asks for.
struct command_name {
    std::wstring_view name;
    /// None for the command that shows and hides the rulers.
    std::optional<richtext::command> code;
    /// The tag whose format entry the command toggles; unknown for none.
    int format_tag = 0;
};

/// Nothing for a name that is not one of the editor's; the comparison is exact.
const command_name* find_command_name(std::wstring_view name);

/// Whether a command can run now, and for those that have one, whether its element shows as checked.
struct command_state {
    bool enabled = false;
    std::optional<bool> checked;
};
command_state state_of_command(richtext_behavior& owner, const command_name& command);

/// Whether the clipboard holds something that the editor could paste.
bool can_paste(const richtext_behavior& owner);

/// Sets the disabled state of the first element below `root` that carries the command, and with `checked` its
/// checked state too.
void set_command_element_state(dom::element& root, std::wstring_view name, bool enabled,
                               std::optional<bool> checked = std::nullopt);

/// Passes presses of its command elements to the editor that last took the focus, and shows their states.
class tools_behavior final : public behavior::event_handler {
public:
    static constexpr std::string_view behavior_name = "richtext-tools";

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return behavior::control_type::tool_bar; }

    void on_attached(view::view&, dom::element& element) override { toolbar_ = &element; }
    void on_detached(view::view&, dom::element&) override { toolbar_ = nullptr; }
    bool on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) override;
    /// A press on a button of the tool bar, greyed or not, leaves the focus where it was: with the editor, whose caret
    /// stays.
    bool on_mouse(view::view& view, dom::element& element, view::mouse_event& event) override;

    richtext_behavior* owner() const { return owner_; }
    void set_owner(richtext_behavior* owner) { owner_ = owner; }
    /// Only when `owner` is the present one, so that an editor that lets go never unhooks another.
    void release_owner(const richtext_behavior& owner) {
        if (owner_ == &owner)
            owner_ = nullptr;
    }

    /// Whether the element, or one that holds it below the tool bar, is a button of the tool bar: an element that
    /// carries a command, or a button, check box or radio button with none, which a page's script may run. A press on
    /// it, greyed or not, leaves the keys with the owner, which it serves.
    bool holds_button(dom::element* hit) const;

    /// Brings the states of the command elements up to date with the owner.
    bool update_command_states(view::view& view, richtext_behavior& owner);

private:
    bool on_press(view::view& view, dom::element& pressed);

    dom::element* toolbar_ = nullptr;
    richtext_behavior* owner_ = nullptr;
};

} // namespace richtext
