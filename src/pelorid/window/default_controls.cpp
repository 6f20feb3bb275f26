#include "pelorid/window/default_controls.h"

#include "pelorid/element/widgets.h"
#include "platform/module.h"
#include "tool/chars.h"
#include "tool/numbers.h"

#include <commctrl.h>

#include <algorithm>
#include <span>

namespace pelorid {
namespace {

/// An attribute of this name, whatever its value, adds the bits.
struct StyleWord {
    std::string_view name;
    DWORD bits;
};

constexpr StyleWord window_styles[] = {
    {"OVERLAPPED", WS_OVERLAPPED},
    {"POPUP", WS_POPUP},
    {"CHILD", WS_CHILD},
    {"VISIBLE", WS_VISIBLE},
    {"DISABLED", WS_DISABLED},
    {"CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"CLIPCHILDREN", WS_CLIPCHILDREN},
    {"MINIMIZE", WS_MINIMIZE},
    {"MAXIMIZE", WS_MAXIMIZE},
    {"CAPTION", WS_CAPTION},
    {"BORDER", WS_BORDER},
    {"DLGFRAME", WS_DLGFRAME},
    {"VSCROLL", WS_VSCROLL},
    {"HSCROLL", WS_HSCROLL},
    {"SYSMENU", WS_SYSMENU},
    {"THICKFRAME", WS_THICKFRAME},
    {"GROUP", WS_GROUP},
    {"TABSTOP", WS_TABSTOP},
    {"MINIMIZEBOX", WS_MINIMIZEBOX},
    {"MAXIMIZEBOX", WS_MAXIMIZEBOX},
};

constexpr StyleWord extended_styles[] = {
    {"DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {"NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
    {"TOPMOST", WS_EX_TOPMOST},
    {"ACCEPTFILES", WS_EX_ACCEPTFILES},
    {"TRANSPARENT", WS_EX_TRANSPARENT},
    {"MDICHILD", WS_EX_MDICHILD},
    {"TOOLWINDOW", WS_EX_TOOLWINDOW},
    {"WINDOWEDGE", WS_EX_WINDOWEDGE},
    {"CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"CONTEXTHELP", WS_EX_CONTEXTHELP},
    {"RIGHT", WS_EX_RIGHT},
    {"LEFT", WS_EX_LEFT},
    {"RTLREADING", WS_EX_RTLREADING},
    {"LTRREADING", WS_EX_LTRREADING},
    {"LEFTSCROLLBAR", WS_EX_LEFTSCROLLBAR},
    {"RIGHTSCROLLBAR", WS_EX_RIGHTSCROLLBAR},
    {"CONTROLPARENT", WS_EX_CONTROLPARENT},
    {"STATICEDGE", WS_EX_STATICEDGE},
    {"APPWINDOW", WS_EX_APPWINDOW},
    {"LAYERED", WS_EX_LAYERED},
    {"NOINHERITLAYOUT", WS_EX_NOINHERITLAYOUT},
    {"LAYOUTRTL", WS_EX_LAYOUTRTL},
    {"NOACTIVATE", WS_EX_NOACTIVATE},
    {"COMPOSITED", WS_EX_COMPOSITED},
};

constexpr StyleWord date_time_styles[] = {
    {"UPDOWN", DTS_UPDOWN},
    {"SHOWNONE", DTS_SHOWNONE},
    {"SHORTDATEFORMAT", DTS_SHORTDATEFORMAT},
    {"LONGDATEFORMAT", DTS_LONGDATEFORMAT},
    {"SHORTDATECENTURYFORMAT", DTS_SHORTDATECENTURYFORMAT},
    {"TIMEFORMAT", DTS_TIMEFORMAT},
    {"APPCANPARSE", DTS_APPCANPARSE},
    {"RIGHTALIGN", DTS_RIGHTALIGN},
};

constexpr StyleWord calendar_styles[] = {
    {"DAYSTATE", MCS_DAYSTATE},           {"MULTISELECT", MCS_MULTISELECT}, {"WEEKNUMBERS", MCS_WEEKNUMBERS},
    {"NOTODAYCIRCLE", MCS_NOTODAYCIRCLE}, {"NOTODAY", MCS_NOTODAY},
};

struct ControlType {
    std::wstring_view type;
    const wchar_t* window_class;
    std::span<const StyleWord> styles;
};

constexpr ControlType control_types[] = {
    {L"sys-datetime", DATETIMEPICK_CLASSW, date_time_styles},
    {L"sys-calendar", MONTHCAL_CLASSW, calendar_styles},
};

constexpr DWORD common_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;

DWORD StyleBits(api::element_handle element, std::span<const StyleWord> words) {
    DWORD bits = 0;
    const char* name = nullptr;
    for (int index = 0; api::element_get_nth_attribute(element, index, &name, nullptr) == api::ok; ++index) {
        for (const StyleWord& word : words) {
            if (tool::equals_ignore_case(name, word.name))
                bits |= word.bits;
        }
    }
    return bits;
}

std::wstring_view AttributeText(api::element_handle element, const char* name) {
    const wchar_t* const text = AttributeOf(element, name);
    return text ? text : L"";
}

} // namespace

void CreateDefaultControl(api::control_notification& request) {
    const api::element_handle element = request.element;
    const std::wstring_view type = AttributeText(element, "type");
    const auto control = std::ranges::find_if(
        control_types, [&](const ControlType& candidate) { return tool::same_ignoring_case(type, candidate.type); });
    if (control == std::end(control_types))
        return;

    const INITCOMMONCONTROLSEX date_classes{sizeof date_classes, ICC_DATE_CLASSES};
    InitCommonControlsEx(&date_classes);
    const DWORD style = common_style | StyleBits(element, window_styles) | StyleBits(element, control->styles);
    const INT_PTR id = tool::to_int(AttributeText(element, "id"));
    const HWND window =
        CreateWindowExW(StyleBits(element, extended_styles), control->window_class, nullptr, style, 0, 0, 0, 0,
                        request.parent, reinterpret_cast<HMENU>(id), api::module_handle(), &request);
    request.control = window ? window : api::no_control_wanted;
}

} // namespace pelorid
