#include "pelorid/element/widgets.h"

namespace pelorid {
namespace {

constexpr char widget_tags[] = "input,widget,textarea,select,iframe";

template <class Predicate>
api::element_handle FirstWidget(api::element_handle root, const char* attribute, const wchar_t* value,
                                Predicate is_wanted) {
    api::element_handle found = nullptr;
    auto visit = [&](api::element_handle widget) {
        found = is_wanted(widget) ? widget : nullptr;
        return found != nullptr;
    };
    api::element_select_by_attribute(root, widget_tags, attribute, value, CallVisitor<decltype(visit)>, &visit);
    return found;
}

HWND WindowOf(api::element_handle widget) {
    HWND window = nullptr;
    api::element_get_hwnd(widget, &window, false);
    return window;
}

} // namespace

api::element_handle FindWidget(api::element_handle root, HWND window) {
    return FirstWidget(root, nullptr, nullptr, [&](api::element_handle widget) { return WindowOf(widget) == window; });
}

HWND FindWidgetWindow(api::element_handle root, const wchar_t* name, int index) {
    int passed = 0;
    return WindowOf(FirstWidget(root, "name", name, [&](api::element_handle) { return passed++ == index; }));
}

} // namespace pelorid
