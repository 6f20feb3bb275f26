#include "builtin_behaviors/dragging/column_resizer.h"

#include "dom/table/table.h"
#include "view/view.h"

namespace behavior {
namespace {

using view::mouse_code;

/// How far to either side of the gap between two columns it can be grabbed.
constexpr int grab_reach = 3;
constexpr int resize_cursor = static_cast<int>(css::cursor::e_resize);

/// Where the content starts for a column of the fixed rows, in the table's own coordinates.
int content_left(view::view& view, dom::table& table, int column) {
    return table.scroll_area_rect().left - table.scroll_position_at(view, 0, column).x;
}

int min_width_of(view::view& view, dom::element& cell) {
    const css::length declared = cell.computed_style(view).min_width;
    return std::max(declared.pixels_x_in(cell), 0);
}

void write_width(dom::element& cell, int pixels) {
    cell.ensure_inline_style().width = css::length::px(pixels);
    cell.drop_style(false);
}

} // namespace

bool column_resizer::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    if (!element.is_table())
        return false;
    const tool::handle<dom::table> table = static_cast<dom::table*>(&element);
    if (resizing_)
        return drag_move(view, *table, event);

    const bool is_press = event.is_sinking(mouse_code::down) && event.buttons == view::mouse_button::main;
    if ((!is_press && !event.is_sinking(mouse_code::move)) || !find_border(view, *table, event))
        return false;
    event.cursor = resize_cursor;
    if (is_press)
        run_drag(view, *table);
    return true;
}

bool column_resizer::find_border(view::view& view, dom::table& table, const view::mouse_event& event) {
    const dom::element* row = event.target;
    while (row && row->parent != &table)
        row = row->parent;
    if (!row || row->index >= table.fixed_row_count())
        return false;

    const bool rtl = table.computed_style(view).is_rtl();
    for (int i = 0; i + 1 < table.columns.size(); ++i) {
        const dom::table_column& left = table.columns[rtl ? i + 1 : i];
        const dom::table_column& right = table.columns[rtl ? i : i + 1];
        const int x = event.position.x - content_left(view, table, i);
        if (x >= left.x + left.width - grab_reach && x <= right.x + grab_reach) {
            column_ = i;
            grab_offset_ = (rtl ? right.x : left.x + left.width) - x;
            return true;
        }
    }
    return false;
}

void column_resizer::run_drag(view::view& view, dom::table& table) {
    resizing_ = true;
    view.set_capture_element(&table);
    // Without a window there are no messages to wait for, and whoever feeds the view carries the drag on.
    if (!view.window_handle())
        return;

    const tool::handle<event_handler> self = this;
    const view::modal_scope modal(view);
    while (resizing_ && view.capture_element() == &table && view::pump_message()) {
    }
    resizing_ = false;
    if (view.capture_element() == &table)
        view.set_capture_element(nullptr);
}

bool column_resizer::drag_move(view::view& view, dom::table& table, view::mouse_event& event) {
    const bool is_release = event.code() == mouse_code::up;
    if (!is_release && event.code() != mouse_code::move)
        return false;
    event.cursor = resize_cursor;
    resizing_ = !is_release && (event.buttons & view::mouse_button::main) && view.capture_element() == &table;

    // The table may move as it is laid out, which would make the position another one in the second pass.
    if (resizing_ && event.sinking())
        move_border(view, table, event.position.x);
    return resizing_ || is_release;
}

void column_resizer::move_border(view::view& view, dom::table& table, int pointer_x) const {
    const dom::table_row* header = table.row_at(0);
    const tool::handle<dom::table_cell> cell = header ? header->cell_at(column_) : nullptr;
    if (!cell)
        return;
    const tool::handle<dom::element> neighbor = cell->next_sibling();

    const gfx::rect area = table.cell_area(view, *cell);
    const int edge = pointer_x - content_left(view, table, column_) + grab_offset_;
    const int outer_width = table.computed_style(view).is_rtl() ? area.right + 1 - edge : edge - area.left;
    int width = std::max(outer_width - cell->frame().horizontal(), min_width_of(view, *cell));
    const int shared_width = cell->size.width + (neighbor ? neighbor->size.width : 0);
    if (neighbor)
        width = std::min(width, shared_width - min_width_of(view, *neighbor));
    if (width == cell->size.width)
        return;

    // A share is left to the layout, unless there is no other way to move the border.
    const bool is_share = cell->computed_style(view).width.is_share();
    const bool is_neighbor_share = neighbor && neighbor->computed_style(view).width.is_share();
    if (!is_share || is_neighbor_share)
        write_width(*cell, std::max(width, 0));
    if (neighbor && !is_neighbor_share)
        write_width(*neighbor, shared_width - width);
    table.request_update(true);
    view.flush(&table);
}

} // namespace behavior
