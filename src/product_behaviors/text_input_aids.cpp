#include "product_behaviors/text_input_aids.h"

#include "api/acting_origin.h"
#include "platform/clipboard_access.h"
#include "product_behaviors/element_search.h"
#include "tool/numbers.h"

#include <algorithm>
#include <climits>

namespace product {
namespace {

constexpr std::wstring_view capital_full_set = L"aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789";
constexpr std::wstring_view capital_restricted_set = L"bBcCdDfFgGhHjJkKmMpPqQrRtTvVwWxXyY2346789";
constexpr std::size_t run_length = 5;
constexpr wchar_t no_separator = L'!';
constexpr int text_edit_type = 2;
constexpr std::uint32_t to_the_end = INT_MAX;

bool in_set(std::uint32_t unit, bool allow_all) {
    const std::wstring_view set = allow_all ? capital_full_set : capital_restricted_set;
    return unit <= 0xFFFF && set.find(static_cast<wchar_t>(unit)) != std::wstring_view::npos;
}

bool is_text_edit(const element& target) {
    int type = 0;
    return target && api::element_get_control_type(target.handle(), &type) == api::ok && type == text_edit_type;
}

HWND input_window_of(const element& container) {
    return container.window(false);
}

struct selection {
    std::uint32_t start = 0, end = 0;
    bool answered = false;
};

selection selection_of(const element& field) {
    api::selection_method_params query;
    query.kind = api::method_id::get_selection;
    const bool answered = field.call_method(query);
    return answered ? selection{query.start, query.end, true} : selection{};
}

void select_range(const element& field, std::uint32_t start, std::uint32_t end) {
    api::selection_method_params change;
    change.kind = api::method_id::set_selection;
    change.start = start;
    change.end = end;
    field.call_method(change);
}

void focus(const element& target) {
    target.set_state(api::element_state::focus, 0, true);
}

/// Gives the focus to `target` when it is a text edit.
bool focus_if_edit(const element& target) {
    if (!is_text_edit(target))
        return false;
    focus(target);
    return true;
}

std::wstring upper_case(std::wstring text) {
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

/// The first character of the attribute "hyphen", '-' without it, and none when it is empty.
wchar_t separator_of(const element& holder) {
    const wchar_t* hyphen = holder.attribute("hyphen");
    return hyphen ? *hyphen : L'-';
}

std::wstring kept_characters(std::wstring_view text, bool allow_all) {
    std::wstring kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [&](wchar_t unit) { return in_set(unit, allow_all); });
    return kept;
}

/// The text on the clipboard, which must be open; read no further than its block.
std::wstring clipboard_text() {
    const platform::locked_block block(GetClipboardData(CF_UNICODETEXT));
    return block ? std::wstring(block.text<wchar_t>()) : std::wstring();
}

void report_change(const element& field) {
    field.send_event(api::behavior_code::edit_value_changed, field.handle(), 0);
}

bool paste_into_one(const element& field, bool allow_all) {
    if (!is_text_edit(field) || !IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
        return false;
    const std::wstring text = capital_format(upper_case(clipboard_text()), separator_of(field.parent()), allow_all);
    field.set_text(text);
    focus(field);
    select_range(field, static_cast<std::uint32_t>(text.size()), to_the_end);
    report_change(field);
    return CloseClipboard();
}

bool paste_over_fields(const element& first, bool allow_all) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
        return false;
    const std::wstring text = kept_characters(upper_case(clipboard_text()), allow_all);
    bool spread = true;
    std::size_t used = 0;
    for (element field = first; field && used < text.size() && spread; field = next_sibling(field)) {
        if (!is_text_edit(field))
            continue;
        if (!field.has_attribute("maxlength")) {
            spread = false;
            break;
        }
        const auto length = static_cast<std::uint32_t>(std::max(0, field.int_attribute("maxlength")));
        const std::wstring part = text.substr(used, length);
        used += part.size();
        field.set_text(part);
        focus(field);
        select_range(field, length, to_the_end);
        report_change(field);
    }
    const bool closed = CloseClipboard();
    return spread && closed;
}

/// The edits may sit in the anonymous text element that holds a row of inline elements, so all below the container
/// count.
void count_edit_chars(const element& container) {
    struct length_visitor final : CFindCallback {
        bool visit(element_handle found) override {
            if (const element field(found); field.is_visible() && is_text_edit(field))
                sum += field.inner_text().size();
            return false;
        }
        std::size_t sum = 0;
    } lengths;
    select_elements_fmt(container, lengths, "*");
    container.set_attribute("numOfChars", tool::int_to_text(static_cast<std::int64_t>(lengths.sum)).c_str());
}

} // namespace

std::wstring capital_format(std::wstring_view text, wchar_t separator, bool allow_all) {
    std::wstring formatted;
    std::size_t in_run = 0;
    for (const wchar_t unit : text) {
        if (!in_set(unit, allow_all))
            continue;
        formatted += unit;
        if (++in_run == run_length) {
            in_run = 0;
            if (separator != 0 && separator != no_separator)
                formatted += separator;
        }
    }
    return formatted;
}

void input_context_keeper::take_away(HWND window) {
    if (!window)
        return;
    const tool::critical_section_guard guard(lock_);
    HIMC& kept = kept_[window];
    if (!kept)
        kept = ImmGetContext(window);
    if (kept) {
        ImmAssociateContext(window, nullptr);
        ImmReleaseContext(window, kept);
    }
}

void input_context_keeper::give_back(HWND window) {
    const tool::critical_section_guard guard(lock_);
    const auto found = kept_.find(window);
    if (found == kept_.end())
        return;
    if (found->second)
        ImmAssociateContext(window, found->second);
    kept_.erase(found);
}

namespace {

/// The focus moves of the input-method behaviours: the context goes when the focus comes in, and comes back when it
/// leaves. Answers whether the focus came in.
bool follow_focus(input_context_keeper& contexts, const element& container, std::uint32_t command) {
    const HWND window = input_window_of(container);
    if (command == (api::focus_code::gained | api::event_flag::sinking)) {
        contexts.take_away(window);
        PostMessageW(window, WM_KEYDOWN, VK_SHIFT, 0);
        PostMessageW(window, WM_KEYUP, VK_SHIFT, 0);
        return true;
    }
    if (command == (api::focus_code::lost | api::event_flag::sinking))
        contexts.give_back(window);
    return false;
}

} // namespace

void behavior_select_disable_ime::detached(element_handle handle) {
    contexts_.give_back(input_window_of(handle));
}

bool behavior_select_disable_ime::unpack_focus(element_handle handle, api::focus_params& params) {
    if (!handle)
        return false;
    follow_focus(contexts_, handle, params.command);
    return true;
}

bool behavior_select_disable_ime::on_key(element_handle handle, element_handle, std::uint32_t, std::uint32_t,
                                         std::uint32_t) {
    contexts_.take_away(input_window_of(handle));
    return false;
}

bool behavior_select_next::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                                  std::uint32_t) {
    const bool is_alphanumeric = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    if (command != api::key_code::up || !is_alphanumeric)
        return false;
    const element field = select_first_fmt(handle, ":focus");
    if (!is_text_edit(field) || !field.has_attribute("maxlength") ||
        static_cast<int>(field.inner_text().size()) < field.int_attribute("maxlength"))
        return false;
    element next = next_sibling(field);
    while (next && !is_text_edit(next))
        next = next_sibling(next);
    if (next) {
        focus(next);
        select_range(next, 0, to_the_end);
    }
    return true;
}

void behavior_select_capital_next::detached(element_handle handle) {
    contexts_.give_back(input_window_of(handle));
    const tool::critical_section_guard guard(lock_);
    allow_flags_.erase(handle);
}

bool behavior_select_capital_next::allows_all(element_handle container) {
    const tool::critical_section_guard guard(lock_);
    const auto found = allow_flags_.find(container);
    return found != allow_flags_.end() && found->second;
}

bool behavior_select_capital_next::unpack_focus(element_handle handle, api::focus_params& params) {
    if (!handle)
        return false;
    const element container(handle);
    if (follow_focus(contexts_, container, params.command)) {
        const wchar_t* allow = container.attribute("allow");
        const tool::critical_section_guard guard(lock_);
        allow_flags_[handle] = allow && *allow == L'1';
    }
    return true;
}

bool behavior_select_capital_next::paste(const element& container, bool allow_all) {
    element field = select_first_fmt(container, ":focus");
    if (!field)
        field = container.child(0);
    if (!is_text_edit(field))
        return false;
    if (field.has_attribute("maxlength") && static_cast<unsigned>(field.int_attribute("maxlength")) > run_length)
        return paste_into_one(field, allow_all);
    return paste_over_fields(field, allow_all);
}

bool behavior_select_capital_next::reformat(const element& container, const element& field, bool allow_all) {
    if (!field || !field.has_attribute("maxlength"))
        return false;
    const std::wstring old_text = field.inner_text();
    if (old_text.empty())
        return false;
    const selection chosen = selection_of(field);
    if (chosen.start != chosen.end)
        return false;
    const int max_length = field.int_attribute("maxlength");
    const std::wstring text = capital_format(upper_case(old_text), separator_of(container), allow_all);
    field.set_text(text);
    const auto length = static_cast<std::int64_t>(text.size());
    if (length - chosen.end == 1)
        select_range(field, static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(length));
    else if (max_length < length)
        select_range(field, static_cast<std::uint32_t>(max_length), static_cast<std::uint32_t>(max_length));
    else
        select_range(field, chosen.start, chosen.end);
    return max_length >= 0 && chosen.end == static_cast<std::uint32_t>(max_length) &&
           focus_if_edit(next_sibling(field));
}

bool behavior_select_capital_next::on_key(element_handle handle, element_handle target, std::uint32_t command,
                                          std::uint32_t key, std::uint32_t keys) {
    if (!handle || !target)
        return false;
    const element container(handle);
    const bool allow_all = allows_all(handle);
    const bool sinking_down = command == (api::key_code::down | api::event_flag::sinking);
    if (key == VK_RETURN)
        return false;
    if (sinking_down && (keys & api::key_state::control) && key == 'V')
        return paste(container, allow_all);
    const element field = select_first_fmt(container, ":focus");
    if (field && !is_text_edit(field))
        return false;
    contexts_.take_away(input_window_of(container));
    if (in_set(key, allow_all))
        return reformat(container, field, allow_all);
    if (!sinking_down)
        return key != VK_TAB;
    switch (key) {
    case VK_BACK:
    case VK_LEFT: {
        const selection chosen = selection_of(field);
        return chosen.answered && chosen.end == 0 && focus_if_edit(previous_sibling(field));
    }
    case VK_RIGHT: {
        if (!field.has_attribute("maxlength"))
            return false;
        const selection chosen = selection_of(field);
        return chosen.answered && static_cast<int>(chosen.end) == field.int_attribute("maxlength") &&
               focus_if_edit(next_sibling(field));
    }
    case VK_END:
    case VK_HOME:
    case VK_DELETE:
    case VK_TAB: return false;
    default: return true;
    }
}

bool behavior_select_capital_next::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                                     std::uint32_t) {
    const element container(handle);
    if (command == api::behavior_code::menu_item_click) {
        const element item(heir);
        if (!has_attribute_value(item, "name", L"behavior:edit:paste") &&
            !has_attribute_value(item, "command", L"behavior:edit:paste"))
            return false;
        // A page's menu item is no paste key of the user's: the clipboard is read only where the page may read it.
        if (!api::may_use(api::capability::clipboard))
            return false;
        return paste(container, allows_all(handle));
    }
    if (command == api::behavior_code::edit_value_changed)
        count_edit_chars(container);
    return false;
}

} // namespace product
