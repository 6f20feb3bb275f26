/*
 * Finds a menu item by its command and switches its disabled state.
 */
#include "builtin_behaviors/command_items.h"

#include "dom/element.h"

namespace behavior {

void set_item_enabled(dom::element& menu, std::wstring_view command, bool enabled) {
    menu.visit([&](dom::element& item) {
        // The menu itself never matches, even with the same command. Returning true ends the walk,
        // so later duplicates stay unchanged.
        if (&item == &menu || item.attributes.get(html::attr::command) != command)
            return false;
        if (enabled)
            item.erase_state(dom::element_state::disabled);
        else
            item.store_state(dom::element_state::disabled);
        item.set_flag(dom::element_flags::states_initialized);
        item.drop_style(true);
        return true;
    });
}

} // namespace behavior
