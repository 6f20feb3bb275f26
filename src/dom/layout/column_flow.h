#pragma once

#include "dom/layout/flow_layout.h"

namespace dom {

/// "v-flow": columns that wrap at the block's height.
class column_flow final : public flow_layout {
public:
    using flow_layout::flow_layout;

    void layout() override { layout_columns(); }
    void layout_height() override { layout_columns(); }

private:
    /// The column that is being filled.
    struct column {
        int start = 0; ///< The index of its first child.
        int used = 0;
        int weights = 0;
        int width = 0;
        int least_width = 0; ///< Without the percentages of the block's width, which the block's own size is not.
    };

    void layout_columns();
    void size_child(element& child) const;
    bool try_to_add(column& current, int index);
    void finish_column(const column& current, int end);
    void place_in_column(element& child, int column_width, int y) const;

    int room_ = 0;
    int column_x_ = 0;
    int least_x_ = 0; ///< Where the columns would end at their least widths.
    int tallest_ = 0;

    // The largest margins of all columns so far, and the right one as it was when the last column ended.
    int max_left_margin_ = 0, max_right_margin_ = 0;
    int previous_right_margin_ = 0;
};

} // namespace dom
