#pragma once

#include "dom/layout/flow_layout.h"

namespace dom {

/// The default flow: children one below the other, with collapsing margins, floats and clearance.
class vertical_flow final : public flow_layout {
public:
    using flow_layout::flow_layout;

    void layout() override;
    void layout_height() override;

private:
    /// The state of a width pass.
    struct stack {
        gfx::size client;
        element& float_owner;
        element* previous = nullptr;
        int y = 0;
        int min_width = 0, max_width = 0;
        /// The children that stand in the room that floats leave, where they stay.
        std::vector<const element*> beside_floats;
    };

    void add_child(stack& pass, element& child);
    void stack_child(stack& pass, element& child);
    void lay_out_among_floats(element& float_owner, element& child);
    bool stands_beside_floats(const stack& pass, element& child) const;
    int place_beside_floats(stack& pass, element& child, int y);
    /// Where the child starts across `columns`. A right-to-left child may end where the content does, past them.
    int x_of(element& child, gfx::span columns, bool may_reach_content = true) const;

    void share_height();
    void add_items(space_distributor& items, element* previous, element& child) const;
    void align_with_floats();
    int alignment_offset(int free_height) const;
};

} // namespace dom
