#include "product_behaviors/access_keys.h"

#include "api/element.h"
#include "api/window.h"
#include "product_behaviors/element_search.h"
#include "tool/string.h"

#include <array>

namespace product {
namespace {

struct named_key {
    std::uint32_t code;
    const wchar_t* name;
};

constexpr std::array<named_key, 29> key_names{
    {{8, L"BACK"},    {12, L"CLEAR"},      {13, L"RETURN"},    {27, L"ESCAPE"},   {32, L"SPACE"},    {33, L"PRIOR"},
     {34, L"NEXT"},   {35, L"END"},        {36, L"HOME"},      {37, L"LEFT"},     {38, L"UP"},       {39, L"RIGHT"},
     {40, L"DOWN"},   {41, L"SELECT"},     {42, L"PRINT"},     {43, L"EXECUTE"},  {44, L"SNAPSHOT"}, {45, L"INSERT"},
     {46, L"DELETE"}, {47, L"HELP"},       {91, L"LWIN"},      {92, L"RWIN"},     {93, L"APPS"},     {106, L"MULTIPLY"},
     {107, L"ADD"},   {108, L"SEPARATOR"}, {109, L"SUBTRACT"}, {110, L"DECIMAL"}, {111, L"DIVIDE"}}};

std::optional<std::wstring> name_of(std::uint32_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return L"NUMPAD" + std::to_wstring(key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F24)
        return L"F" + std::to_wstring(key - VK_F1 + 1);
    for (const auto& [code, name] : key_names) {
        if (code == key)
            return name;
    }
    return std::nullopt;
}

/// Whether the attribute, as it sends the user's keys to the candidate, names the key. Access keys ignore case, as
/// the selector operator `==` does: "S" is Alt with "s", "^s" Control+S and "!f6" F6.
bool names_key(const element& candidate, const char* attribute, std::wstring_view name) {
    const wchar_t* const text = candidate.input_attribute(attribute);
    return text && std::wstring_view(text).size() == name.size() &&
           tool::ustring(text).to_lower() == tool::ustring(name).to_lower();
}

bool offer(element_handle found, void* visitor) {
    return static_cast<CFindCallback*>(visitor)->visit(found);
}

/// Keeps the first enabled match that is shown, or that is a menu item, which is found while its menu is closed.
class access_key_target_visitor final : public CFindCallback {
public:
    explicit access_key_target_visitor(std::wstring_view name) : name_(name) {}

    bool visit(element_handle handle) override {
        const element candidate(handle);
        // What gave the key chose where the user's key goes, which it may only where it may move the keys so; a key
        // that such code took away or changed since still counts as what gave it made it.
        if (!names_key(candidate, "accesskey", name_) && !names_key(candidate, "accesskey-alt", name_))
            return false;
        if (!candidate.is_enabled())
            return false;
        if (!matches_fmt(candidate, "menu>li") && !candidate.is_visible())
            return false;
        found = candidate;
        return true;
    }

    element found;

private:
    std::wstring_view name_;
};

/// Looks for the key in the document of each enabled and shown frame.
class iframe_access_key_visitor final : public CFindCallback {
public:
    explicit iframe_access_key_visitor(std::wstring_view name) : name_(name) {}

    bool visit(element_handle handle) override {
        const element frame(handle);
        if (!frame.is_enabled() || !frame.is_visible())
            return false;
        element_handle root = nullptr;
        api::window_get_root_element(frame.window(false), &root);
        return found = root && trigger_access_key(root, name_);
    }

    bool found = false;

private:
    std::wstring_view name_;
};

} // namespace

std::optional<std::wstring> key_name(std::uint32_t key, std::uint32_t keys) {
    if ((keys & api::key_state::shift) || key == VK_MENU)
        return std::nullopt;
    const std::optional<std::wstring> name = name_of(key);
    if (!name)
        return std::nullopt;
    const wchar_t* prefix = (keys & api::key_state::control) ? L"^" : keys == 0 ? L"!" : L"";
    return prefix + *name;
}

bool trigger_access_key(const element& root, std::wstring_view name) {
    access_key_target_visitor target(name);
    // The elements that have a key or keep one in force, whatever the size of the document.
    api::element_select_access_keys(root.handle(), offer, &target);
    if (!target.found)
        return false;
    api::method_params click;
    if (target.found.call_method(click))
        return true;
    return target.found.parent().send_event(api::behavior_code::activate_item, target.found.handle());
}

bool behavior_accesskeys::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                                 std::uint32_t keys) {
    std::optional<std::wstring> name;
    if (command == (api::key_code::down | api::event_flag::sinking)) {
        if (!(keys & api::key_state::alt))
            name = key_name(key, keys);
    } else if (command == (api::key_code::character | api::event_flag::sinking)) {
        if (keys == api::key_state::alt && key != '\'' && key != '"' && key <= 0xFFFF)
            name = std::wstring(1, static_cast<wchar_t>(key));
    }
    if (!name)
        return false;

    const element owner(handle);
    const HWND window = owner.window(false);
    if (window && window == GetFocus()) {
        element_handle outer = nullptr;
        api::window_get_root_element(GetParent(window), &outer);
        if (outer && trigger_access_key(outer, *name))
            return true;
    }
    if (trigger_access_key(owner, *name))
        return true;
    iframe_access_key_visitor frames(*name);
    api::element_select_frames(owner.handle(), offer, &frames);
    return frames.found;
}

} // namespace product
