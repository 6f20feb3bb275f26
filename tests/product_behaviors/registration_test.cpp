#include "product_behaviors/product_page.h"

#include <gtest/gtest.h>

namespace product {
namespace {

TEST(product_behavior_list, answers_each_name_with_its_mask) {
    const struct {
        const char* name;
        std::uint32_t mask; ///< 0 with `refused` for a behaviour that takes no such element.
        bool refused = false;
    } entries[] = {
        {"accesskeys", 0x2},
        {"collapsible-by-icon", 0x1},
        {"command", 0x1},
        {"expandable-list", 0x107},
        {"collapsible-list", 0x107},
        {"form", 0x182}, // Each element's own form.
        {"grid", 0x7},
        {"sortable-grid", 0x7},
        {"gripper", 0x1},
        {"hover-click", 0x11},
        {"dropdown", 0x101},
        {"popup", 0x105},
        {"richtext-current-objects", 0, true}, // Without its list.
        {"scroller", 0x1},
        {"select-buddy", 0x100},
        {"select-checkmark", 0x7},
        {"sizer", 0x1},
        {"splitter", 0x1},
        {"tabs", 0x107},
        {"virtual-grid", 0x10F},
        {"sample-data-source", 0x100},
        {"editable-select", 0x106},
        {"path", 0x40},
        {"carousel", 0x33B},
        {"collapsible-by-icon-ex", 0x7},
        {"expandable-list-ex", 0x107},
        {"collapsible-list-ex", 0x107},
        {"expandable-leaf-detail-list-ex", 0x7},
        {"collapsible-leaf-detail-list-ex", 0x7},
        {"select-disable-ime", 0x6},
        {"select-next", 0x6},
        {"select-capital-next", 0x3FF},
        {"link-kovd", 0x0},
        {"popup-side-to-side-ex", 0x117},
        {"shell-icon", 0x40},
        {"region-window", 0x3FF},
        {"transparent-window", 0x0},
        {"associate-prev", 0x100},
        {"grid_ex", 0x7},
        {"sortable-grid-ex", 0x7},
        {"serialize", 0x2},
        {"mocktext", 0x40},
        {"kinsoku-shori", 0x40},
        {"performance", 0x40},
        {"performance-graph", 0x41},
        {"Popup", 0, true},
        {"popup ", 0, true},
    };
    test::product_page page("", "<div id=\"host\"></div>");
    for (const auto& [name, mask, refused] : entries) {
        api::attach_behavior_notification record{};
        record.element = &page["#host"];
        record.name = name;
        pelorid::AttachBehaviorByName(record);
        EXPECT_EQ(record.procedure == nullptr, refused) << name;
        if (!record.procedure)
            continue;
        EXPECT_EQ(record.subscription, mask) << name;
        api::init_params detached{api::init_params::detached};
        record.procedure(record.tag, record.element, api::event_group::initialization, &detached);
    }
}

} // namespace
} // namespace product
