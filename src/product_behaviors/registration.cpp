// The product behaviours, in the order in which they are pushed.

#include "product_behaviors/custom_behavior_list.h"
#include "product_behaviors/kinsoku_shori.h"
#include "product_behaviors/option_list_editing.h"
#include "product_behaviors/performance_bars.h"
#include "product_behaviors/performance_graph.h"
#include "product_behaviors/product_form.h"
#include "product_behaviors/select_buddy.h"
#include "product_behaviors/small_behaviors.h"
#include "product_behaviors/text_input_aids.h"
#include "product_behaviors/window_shaping.h"

namespace product {

void register_product_behaviors(custom_behavior_list& list) {
    list.push("form", std::make_shared<product_form>());
    list.push("select-buddy", std::make_shared<select_buddy>());
    list.push("select-checkmark", std::make_shared<select_checkmark>());
    list.push("editable-select", std::make_shared<editable_select>());
    list.push("select-disable-ime", std::make_shared<select_disable_ime>());
    list.push("select-next", std::make_shared<select_next>());
    list.push("select-capital-next", std::make_shared<select_capital_next>());
    list.push("link-kovd", std::make_shared<link_kovd>());
    list.push("shell-icon", std::make_shared<shell_icon>());
    list.push("region-window", std::make_shared<region_window>());
    list.push("transparent-window", std::make_shared<transparent_window>());
    list.push("serialize", std::make_shared<serialize>());
    list.push("mocktext", std::make_shared<mocktext>());
    list.push("kinsoku-shori", std::make_shared<kinsoku_shori>());
    list.push("performance", std::make_shared<performance_bars>());
    list.push("performance-graph", std::make_shared<performance_graph>());
}

} // namespace product
