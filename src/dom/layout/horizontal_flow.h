#pragma once

#include "dom/layout/flow_layout.h"

#include <span>

namespace dom {

/// All children in one row, which starts at the right in a right-to-left block.
class horizontal_flow : public flow_layout {
public:
    using flow_layout::flow_layout;

    void layout() override;
    void layout_height() override;

protected:
    using run = std::span<const tool::handle<element>>;

    /// Shares the client width among the children, lays them out there, and answers the height of the tallest.
    int arrange_run(run children);

    /// The height that a child adds to its run.
    virtual int measure_child(element& child) const;

private:
    int measure_row();
    void grow_to_content() const;
    spacing gap_between(element* previous, element* next) const;
    void add_items(space_distributor& items, element* previous, element& child) const;

    const side start_ = style_->is_rtl() ? side::right : side::left;
    const side end_ = style_->is_rtl() ? side::left : side::right;
};

} // namespace dom
