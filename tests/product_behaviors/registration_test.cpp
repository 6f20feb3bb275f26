#include "product_behaviors/product_page.h"

#include <gtest/gtest.h>

namespace product {
namespace {

/// What the window object answers: the subscription of the object that serves the element, which is an element's own
/// for some.
TEST(product_behavior_list, answers_each_name_with_the_mask_of_its_server) {
    const struct {
        const char* name;
        std::uint32_t mask; ///< 0 with `refused` for a behaviour that takes no such element.
        bool refused = false;
    } entries[] = {
        {"form", 0x182},                       // Each element's own form.
        {"richtext-current-objects", 0, true}, // Without its list.
        {"select-buddy", 0x100},
        {"select-checkmark", 0x7},
        {"sizer", 0x1},
        {"virtual-grid", 0x10F},
        {"editable-select", 0x106},
        {"select-disable-ime", 0x6},
        {"select-next", 0x6},
        {"select-capital-next", 0x3FF},
        {"link-kovd", 0x0},
        {"shell-icon", 0x40},
        {"region-window", 0x3FF},
        {"transparent-window", 0x0},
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
