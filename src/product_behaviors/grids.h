#pragma once

// Tables whose rows are selected with the mouse and the keyboard, and whose header clicks are reported or sort them.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

class behavior_grid final : public custom_behavior {
public:
    enum class family {
        grid,        ///< "grid"
        sortable,    ///< "sortable-grid"
        grid_ex,     ///< "grid_ex": checked rows change without an update, and a single row is never checked
        sortable_ex, ///< "sortable-grid-ex": the same, sorting without regard to case
    };

    explicit behavior_grid(family kind)
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::focus), kind_(kind) {}

    void header_click(const element& table, const element& cell) const;

    bool on_mouse(element_handle table, element_handle target, std::uint32_t command, POINT, std::uint32_t buttons,
                  std::uint32_t keys) override;
    bool on_key(element_handle table, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;

private:
    bool is_ex() const { return kind_ == family::grid_ex || kind_ == family::sortable_ex; }
    bool sorts() const { return kind_ == family::sortable || kind_ == family::sortable_ex; }

    void select_row(const element& table, const element& row, std::uint32_t keys, bool double_click, bool smooth) const;
    void check_range(const element& table, int index, bool set) const;
    void sort_by(const element& table, const element& cell) const;

    const family kind_;
};

} // namespace product
