// The product behaviours, in the order in which they are pushed.

#include "product_behaviors/access_keys.h"
#include "product_behaviors/accordion_lists.h"
#include "product_behaviors/carousel.h"
#include "product_behaviors/custom_behavior_list.h"
#include "product_behaviors/grids.h"
#include "product_behaviors/kinsoku_shori.h"
#include "product_behaviors/option_list_editing.h"
#include "product_behaviors/performance_bars.h"
#include "product_behaviors/performance_graph.h"
#include "product_behaviors/popups.h"
#include "product_behaviors/product_form.h"
#include "product_behaviors/select_buddy.h"
#include "product_behaviors/sizing.h"
#include "product_behaviors/small_behaviors.h"
#include "product_behaviors/small_controls.h"
#include "product_behaviors/tabs.h"
#include "product_behaviors/text_input_aids.h"
#include "product_behaviors/virtual_grid.h"
#include "product_behaviors/window_shaping.h"

namespace product {

void register_product_behaviors(custom_behavior_list& list) {
    using list_family = behavior_accordion_list::family;
    using grid_family = behavior_grid::family;
    const auto push = [&list](const char* name, std::shared_ptr<custom_behavior> behavior) {
        list.push(name, std::move(behavior));
    };
    push("accesskeys", std::make_shared<behavior_accesskeys>());
    push("collapsible-by-icon", std::make_shared<behavior_collapsible_by_icon>(false));
    push("command", std::make_shared<behavior_command>());
    push("expandable-list", std::make_shared<behavior_accordion_list>(list_family::expandable));
    push("collapsible-list", std::make_shared<behavior_accordion_list>(list_family::collapsible));
    push("form", std::make_shared<form_entry>());
    push("grid", std::make_shared<behavior_grid>(grid_family::grid));
    push("sortable-grid", std::make_shared<behavior_grid>(grid_family::sortable));
    push("gripper", std::make_shared<behavior_gripper>());
    push("hover-click", std::make_shared<behavior_hover_click>());
    push("dropdown", std::make_shared<behavior_dropdown>());
    push("popup", std::make_shared<behavior_popup>());
    push("richtext-current-objects", std::make_shared<current_objects_entry>());
    push("scroller", std::make_shared<behavior_scroller>());
    push("select-buddy", std::make_shared<behavior_select_buddy>());
    push("select-checkmark", std::make_shared<behavior_select_checkmark>());
    push("sizer", std::make_shared<sizer_entry>());
    push("splitter", std::make_shared<behavior_splitter>());
    push("tabs", std::make_shared<behavior_tabs>());
    push("virtual-grid", std::make_shared<virtual_grid_entry>());
    push("sample-data-source", std::make_shared<behavior_sample_data_source>());
    push("editable-select", std::make_shared<behavior_editable_select>());
    push("path", std::make_shared<behavior_path>());
    push("carousel", std::make_shared<behavior_carousel>());
    push("collapsible-by-icon-ex", std::make_shared<behavior_collapsible_by_icon>(true));
    push("expandable-list-ex", std::make_shared<behavior_accordion_list>(list_family::expandable_ex));
    push("collapsible-list-ex", std::make_shared<behavior_accordion_list>(list_family::collapsible_ex));
    push("expandable-leaf-detail-list-ex",
         std::make_shared<behavior_accordion_list>(list_family::expandable_leaf_detail_ex));
    push("collapsible-leaf-detail-list-ex",
         std::make_shared<behavior_accordion_list>(list_family::collapsible_leaf_detail_ex));
    push("select-disable-ime", std::make_shared<behavior_select_disable_ime>());
    push("select-next", std::make_shared<behavior_select_next>());
    push("select-capital-next", std::make_shared<behavior_select_capital_next>());
    push("link-kovd", std::make_shared<behavior_link_kovd>());
    push("popup-side-to-side-ex", std::make_shared<behavior_popup_side_to_side_ex>());
    push("shell-icon", std::make_shared<behavior_shell_icon>());
    push("region-window", std::make_shared<behavior_region_window>());
    push("transparent-window", std::make_shared<behavior_transparent_window>());
    push("associate-prev", std::make_shared<behavior_associate_prev>());
    push("grid_ex", std::make_shared<behavior_grid>(grid_family::grid_ex));
    push("sortable-grid-ex", std::make_shared<behavior_grid>(grid_family::sortable_ex));
    push("serialize", std::make_shared<behavior_serialize>());
    push("mocktext", std::make_shared<behavior_mocktext>());
    push("kinsoku-shori", std::make_shared<behavior_kinsoku_shori>());
    push("performance", std::make_shared<behavior_performance>());
    push("performance-graph", std::make_shared<behavior_performance_graph>());
}

} // namespace product
