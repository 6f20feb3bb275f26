#include "builtin_behaviors/registration.h"

#include "builtin_behaviors/buttons/button.h"
#include "builtin_behaviors/buttons/hyperlink.h"
#include "builtin_behaviors/calendar/calendar.h"
#include "builtin_behaviors/calendar/date.h"
#include "builtin_behaviors/dragging/column_resizer.h"
#include "builtin_behaviors/dragging/magnifier.h"
#include "builtin_behaviors/edit/masked_edit.h"
#include "builtin_behaviors/edit/numeric_inputs.h"
#include "builtin_behaviors/edit/password.h"
#include "builtin_behaviors/edit/url_edit.h"
#include "builtin_behaviors/file_icon.h"
#include "builtin_behaviors/form/form.h"
#include "builtin_behaviors/frames/frame_set.h"
#include "builtin_behaviors/frames/history.h"
#include "builtin_behaviors/gauges/progress.h"
#include "builtin_behaviors/gauges/scroll_bar.h"
#include "builtin_behaviors/gauges/slider.h"
#include "builtin_behaviors/menu/menu.h"
#include "builtin_behaviors/menu/menu_bar.h"
#include "builtin_behaviors/menu/popup_menu.h"
#include "builtin_behaviors/select/dropdown_select.h"
#include "builtin_behaviors/select/select.h"
#include "builtin_behaviors/selection/htmlarea.h"
#include "dom/behavior/registry.h"
#include "richtext/behaviors/registration.h"

namespace behavior {
namespace {

struct builtin {
    std::string_view name;
    void (*register_as)(std::string_view name);
};

/// Registers a `Behavior` that is constructed from `Arguments`.
template <typename Behavior, auto... Arguments>
void make(std::string_view name) {
    register_behavior<Behavior>(name, Arguments...);
}

constexpr builtin builtins[] = {
    {"button", make<button>},
    {"check", make<check>},
    {"menucheck", make<menucheck>},
    {"radio", make<radio>},
    {"menuradio", make<menuradio>},
    {"clickable", make<clickable>},
    {"select", make<select>},
    {"dropdown-select", make<dropdown_select>},
    {"edit", make<edit>},
    {"masked-edit", make<masked_edit>},
    {"number", make<number>},
    {"password", make<password>},
    {"decimal", make<decimal>},
    {"currency", make<currency>},
    {"url", make<url>},
    {"htmlarea", make<htmlarea>},
    {"frame", make<frame>},
    {"history", make<history>},
    {"frame-set", make<frame_set>},
    {"form", make<form>},
    {"slider", make<slider>},
    {"progress", make<progress>},
    {"scroll-bar", make<scroll_bar>},
    {"file-icon", make<file_icon>},
    {"hyperlink", make<hyperlink>},
    {"menu-bar", make<menu_bar>},
    {"menu", make<menu>},
    {"popup-menu", make<popup_menu>},
    {"popup-selector", make<popup_selector>},
    {"calendar", make<calendar>},
    {"date", make<date>},
    {"magnifier", make<magnifier>},
    {"column-resizer", make<column_resizer>},
};

} // namespace

void register_builtin_behaviors() {
    for (const auto& [name, register_as] : builtins)
        register_as(name);
    richtext::register_behaviors();
}

} // namespace behavior
