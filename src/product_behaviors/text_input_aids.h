#pragma once

#include "platform/critical_section.h"
#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

#include <map>
#include <string>

namespace product {

/// The input-method context that a window had before a behaviour took it away, so that it can be given back.
class input_context_keeper {
public:
    /// Takes the window's context away, keeping it when it is the first one taken.
    void take_away(HWND window);
    /// Gives the kept context back and forgets it.
    void give_back(HWND window);

private:
    tool::critical_section lock_;
    std::map<HWND, HIMC> kept_;
};

/// Keeps the input method off while the focus is inside the element, and gives it back afterwards.
class behavior_select_disable_ime final : public custom_behavior {
public:
    behavior_select_disable_ime() : custom_behavior(api::event_group::key | api::event_group::focus) {}

    void detached(element_handle element) override;
    bool unpack_focus(element_handle element, api::focus_params& params) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;

private:
    input_context_keeper contexts_;
};

/// Moves the focus on to the next text edit beside the focused one once that holds "maxlength" characters.
class behavior_select_next final : public custom_behavior {
public:
    behavior_select_next() : custom_behavior(api::event_group::key | api::event_group::focus) {}

    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
};

/// For a row of short text edits inside the element: accepts only the characters of a code alphabet, in capitals and
/// in runs of five, moves between the edits at their ends, spreads pasted text over them, keeps the input method off
/// and counts the characters into "numOfChars". The attribute "allow" = "1" admits all letters and digits.
class behavior_select_capital_next final : public custom_behavior {
public:
    behavior_select_capital_next() : custom_behavior(api::event_group::all) {}

    void detached(element_handle element) override;
    bool unpack_focus(element_handle element, api::focus_params& params) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;

private:
    bool allows_all(element_handle container);
    bool paste(const element& container, bool allow_all);
    bool reformat(const element& container, const element& field, bool allow_all);

    input_context_keeper contexts_;
    tool::critical_section lock_;
    std::map<element_handle, bool> allow_flags_;
};

/// The characters of `text` that the alphabet admits, in runs of five each followed by `separator` (none for 0 or
/// '!').
std::wstring capital_format(std::wstring_view text, wchar_t separator, bool allow_all);

} // namespace product
