#pragma once

// A table that is a window onto a long list of data rows, refilled by a data source on event 148, and a source of
// sample data for it.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

/// The entry of "virtual-grid": each element gets a `behavior_virtual_grid` of its own.
class virtual_grid_entry final : public custom_behavior {
public:
    virtual_grid_entry() : custom_behavior(api::event_group::behavior_event) {}
    std::shared_ptr<custom_behavior> instance_for(element_handle) override;
};

class behavior_virtual_grid final : public custom_behavior {
public:
    behavior_virtual_grid()
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::focus |
                          api::event_group::scroll | api::event_group::behavior_event) {}

    /// Asks the data source for the rows from `first_row` on.
    void fill_rows(const element& grid);

    void attached(element_handle grid) override;
    bool on_mouse(element_handle grid, element_handle target, std::uint32_t command, POINT, std::uint32_t buttons,
                  std::uint32_t) override;
    bool on_scroll(element_handle grid, element_handle target, std::uint32_t command, int position,
                   bool vertical) override;
    bool on_behavior_event(element_handle grid, element_handle heir, std::uint32_t command, std::uint32_t) override;

private:
    void update_scroll_bar(const element& grid) const;

    int first_row_ = 0;
    int row_count_ = 0;
};

/// Answers every row request with 300 rows whose cells say "row R, col C".
class behavior_sample_data_source final : public custom_behavior {
public:
    behavior_sample_data_source() : custom_behavior(api::event_group::behavior_event) {}

    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;
};

} // namespace product
