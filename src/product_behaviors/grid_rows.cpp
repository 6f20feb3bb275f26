#include "product_behaviors/grid_rows.h"

#include <algorithm>

namespace product {

element current_row(const element& table) {
    for (int i = table.child_count() - 1; i >= 0; --i) {
        element row = table.child(i);
        if (row.has_state(api::element_state::current))
            return row;
    }
    return {};
}

element child_containing(const element& container, element target) {
    if (!container)
        return {};
    while (target) {
        element parent = target.parent();
        if (parent == container)
            return target;
        target = std::move(parent);
    }
    return {};
}

int header_row_count(const element& table) {
    return std::clamp(table.int_attribute("fixedrows"), 0, table.child_count());
}

void post_header_click(const element& table, const element& cell) {
    table.post_event(api::behavior_code::header_click, cell ? cell.handle() : table.handle(),
                     static_cast<std::uint32_t>(cell.index()));
}

void report_row_click(const element& table, const element& row, bool double_click) {
    table.post_event(double_click ? api::behavior_code::row_double_click : api::behavior_code::row_click,
                     row ? row.handle() : table.handle(), static_cast<std::uint32_t>(row.index()));
}

} // namespace product
