#pragma once

// Lists of items of which one at most is expanded and one is current. The list's "li" children are the items, each
// with a ".caption" child; a "default" item starts expanded.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

class behavior_accordion_list final : public custom_behavior {
public:
    enum class family {
        expandable,                ///< "expandable-list"
        collapsible,               ///< "collapsible-list"
        expandable_ex,             ///< "expandable-list-ex"
        collapsible_ex,            ///< "collapsible-list-ex"
        expandable_leaf_detail_ex, ///< "expandable-leaf-detail-list-ex"
        collapsible_leaf_detail_ex ///< "collapsible-leaf-detail-list-ex"
    };

    explicit behavior_accordion_list(family kind);

    /// Applies the list's activation rule to `item`.
    void activate_item(const element& list, const element& item) const;

    void attached(element_handle list) override;
    bool on_mouse(element_handle list, element_handle target, std::uint32_t command, POINT, std::uint32_t buttons,
                  std::uint32_t) override;
    bool on_key(element_handle list, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_focus(element_handle list, element_handle other, std::uint32_t command) override;
    bool on_behavior_event(element_handle list, element_handle heir, std::uint32_t command, std::uint32_t) override;

private:
    struct options;
    static const options& traits_of(family kind);
    const options& traits() const { return traits_of(kind_); }

    const family kind_;
};

} // namespace product
