#include "product_behaviors/virtual_grid.h"

#include "api/window.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/grid_rows.h"
#include "product_behaviors/row_request.h"
#include "product_behaviors/script_values.h"

#include <algorithm>

namespace product {
namespace {

namespace state = api::element_state;

struct scroll_values_block : api::method_params {
    int position, minimum, maximum, page, step;
};

element table_of(const element& grid) {
    return select_first_fmt(grid, "table");
}

int visible_rows(const element& grid) {
    const element table = table_of(grid);
    return table.child_count() - header_row_count(table);
}

} // namespace

std::shared_ptr<custom_behavior> virtual_grid_entry::instance_for(element_handle) {
    return std::make_shared<behavior_virtual_grid>();
}

void behavior_virtual_grid::attached(element_handle handle) {
    first_row_ = row_count_ = 0;
    element(handle).post_event(api::behavior_code::refill_rows, handle);
}

void behavior_virtual_grid::fill_rows(const element& grid) {
    const element table = table_of(grid);
    row_request request{row_count_, first_row_, header_row_count(table), table.child_count() - 1};
    {
        const row_request_scope in_flight(request);
        grid.send_event(api::behavior_code::row_request, table ? table.handle() : grid.handle(), in_flight.token());
    }
    first_row_ = request.first_row;
    row_count_ = request.row_count;
}

void behavior_virtual_grid::update_scroll_bar(const element& grid) const {
    if (const element bar = select_first_fmt(grid, "widget[type=='vscrollbar']")) {
        scroll_values_block values;
        values.kind = api::method_id::set_scroll_values;
        values.position = first_row_;
        values.minimum = 0;
        values.maximum = row_count_;
        values.page = visible_rows(grid);
        values.step = 1;
        bar.call_method(values);
    }
}

bool behavior_virtual_grid::on_behavior_event(element_handle handle, element_handle, std::uint32_t command,
                                              std::uint32_t) {
    if (command != api::behavior_code::refill_rows)
        return false;
    const element grid(handle);
    first_row_ = 0;
    fill_rows(grid);
    update_scroll_bar(grid);
    return true;
}

bool behavior_virtual_grid::on_scroll(element_handle handle, element_handle, std::uint32_t command, int position,
                                      bool vertical) {
    if (!vertical)
        return false;
    const element grid(handle);
    const int shown = visible_rows(grid), first = first_row_, count = row_count_;
    int wanted = 0;
    switch (command) {
    case api::scroll_code::to_start: wanted = 0; break;
    case api::scroll_code::to_end: wanted = count - shown + 1; break;
    case api::scroll_code::step_forward: wanted = first + 1; break;
    case api::scroll_code::step_back: wanted = first - 1; break;
    case api::scroll_code::page_forward: wanted = first + shown; break;
    case api::scroll_code::page_back: wanted = first - shown; break;
    case api::scroll_code::to_position: wanted = position; break;
    default: return false;
    }
    wanted = count >= shown ? std::clamp(wanted, 0, count - shown + 1) : 0;
    if (wanted == first)
        return true;
    first_row_ = wanted;
    const element table = table_of(grid);
    table.update(false);
    fill_rows(grid);
    update_scroll_bar(grid);
    api::window_update(table.window());
    return true;
}

bool behavior_virtual_grid::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                                     std::uint32_t buttons, std::uint32_t) {
    if (command == api::mouse_code::wheel) {
        const bool towards_start = static_cast<int>(buttons) >= 0;
        return on_scroll(handle, target, towards_start ? api::scroll_code::step_back : api::scroll_code::step_forward,
                         0, true);
    }
    if ((command != api::mouse_code::down && command != api::mouse_code::double_click) ||
        buttons != api::mouse_button::left)
        return false;
    const element table = table_of(element(handle));
    const element row = child_containing(table, target);
    if (row && row.index() < header_row_count(table)) {
        if (const element cell = child_containing(row, target))
            post_header_click(table, cell);
    } else if (row) {
        const element current = current_row(table);
        if (current && current != row)
            current.set_state(0, state::current, false);
        row.set_state(state::current, 0, true);
        row.scroll_into_view(0);
        report_row_click(table, row, command == api::mouse_code::double_click);
    }
    return true;
}

bool behavior_sample_data_source::on_behavior_event(element_handle, element_handle heir, std::uint32_t command,
                                                    std::uint32_t reason) {
    if (command != api::behavior_code::row_request)
        return false;
    row_request* const request = find_row_request(reason);
    if (!request)
        return false;
    request->row_count = 300;
    const element table(heir);
    int data_row = request->first_row;
    for (int i = request->first_index; i <= request->last_index; ++i, ++data_row) {
        const element row = table.child(i);
        for (int k = 0, cells = row.child_count(); k < cells; ++k)
            row.child(k).set_text(format_wide(L"row %d, col %d", data_row, k));
    }
    return true;
}

} // namespace product
