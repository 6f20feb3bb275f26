#pragma once

// Small controls: a command area, sections toggled by their icon, a path shortened in its middle, and a list of the
// objects that an editor reports for its selection.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

/// Reports a press and release inside the element to its window as a command notice with its "id".
class behavior_command final : public custom_behavior {
public:
    behavior_command() : custom_behavior(api::event_group::mouse) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT position, std::uint32_t,
                  std::uint32_t) override;
};

/// Toggles "state" between "open" and "close" when the ".icon" inside is clicked; the keyboard twin also takes Enter
/// and Space, and moves the focus between sibling sections with Up and Down.
class behavior_collapsible_by_icon final : public custom_behavior {
public:
    explicit behavior_collapsible_by_icon(bool with_keys) : custom_behavior(with_keys ? 0x7 : 0x1), keys_(with_keys) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;

private:
    const bool keys_;
};

/// Paints the element's text in one line, with an ellipsis in the middle of a path that does not fit.
class behavior_path final : public custom_behavior {
public:
    behavior_path() : custom_behavior(api::event_group::draw) {}

    bool on_draw(element_handle element, std::uint32_t layer, HDC dc, const RECT& area) override;
};

/// The entry of "richtext-current-objects": an element whose "objects-list" selector finds a list element gets an
/// instance that keeps that list filled.
class current_objects_entry final : public custom_behavior {
public:
    current_objects_entry() : custom_behavior(api::event_group::behavior_event) {}
    std::shared_ptr<custom_behavior> instance_for(element_handle element) override;
};

class behavior_richtext_current_objects final : public custom_behavior {
public:
    explicit behavior_richtext_current_objects(element list)
        : custom_behavior(api::event_group::behavior_event), list_(std::move(list)) {}

    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command, std::uint32_t) override;

private:
    const element list_;
};

} // namespace product
