#pragma once

#include "dom/behavior/event_handler.h"

namespace dom {
class table;
}

namespace behavior {

/// Lets the user drag the borders between the columns of a table, in its fixed rows.
class column_resizer final : public event_handler {
public:
    std::string_view name() const override { return "column-resizer"; }
    behavior::control_type control_type() const override { return control_type::none; }

    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;

private:
    /// Whether the pointer is on a border, which is then the one to drag.
    bool find_border(view::view& view, dom::table& table, const view::mouse_event& event);
    void run_drag(view::view& view, dom::table& table);
    bool drag_move(view::view& view, dom::table& table, view::mouse_event& event);
    void move_border(view::view& view, dom::table& table, int pointer_x) const;

    bool resizing_ = false;
    int column_ = 0;      ///< The column that ends at the border.
    int grab_offset_ = 0; ///< From the pointer to that end.
};

} // namespace behavior
