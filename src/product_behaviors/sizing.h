#pragma once

// Mouse-driven sizing: dragging the parent, resizing the element, moving the boundary between two panes, and
// scrolling with the pointer's height.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

/// A left-button press drags the element's parent.
class behavior_gripper final : public custom_behavior {
public:
    behavior_gripper() : custom_behavior(api::event_group::mouse) {}

    bool unpack_mouse(element_handle element, api::mouse_params& params) override;
};

/// The entry of "sizer": each element gets a `behavior_sizer` of its own.
class sizer_entry final : public custom_behavior {
public:
    sizer_entry() : custom_behavior(api::event_group::mouse) {}
    std::shared_ptr<custom_behavior> instance_for(element_handle) override;
};

/// Dragging the element's icon resizes it; "-resize" ("resize" first) keeps it to "horizontal" or "vertical".
class behavior_sizer final : public custom_behavior {
public:
    behavior_sizer() : custom_behavior(api::event_group::mouse) {}

    void attached(element_handle) override { tracking_ = false; }
    bool unpack_mouse(element_handle element, api::mouse_params& params) override;

private:
    bool tracking_ = false;
    int dx_ = 0, dy_ = 0;
};

/// A bar between two panes, its siblings; dragging it resizes the smaller one.
class behavior_splitter final : public custom_behavior {
public:
    behavior_splitter() : custom_behavior(api::event_group::mouse) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT position,
                  std::uint32_t buttons, std::uint32_t) override;

private:
    /// The bar that the left button went down on, compared only, and the pointer coordinate then.
    element_handle pressed_ = nullptr;
    int pressed_at_ = 0;
};

/// Moving the pointer over the element scrolls it vertically in proportion to the pointer's height.
class behavior_scroller final : public custom_behavior {
public:
    behavior_scroller() : custom_behavior(api::event_group::mouse) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT position,
                  std::uint32_t buttons, std::uint32_t) override;
};

} // namespace product
