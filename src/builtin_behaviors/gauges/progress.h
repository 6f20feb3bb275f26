#pragma once

#include "dom/behavior/event_handler.h"

namespace behavior {

/// Paints the foreground image over as much of the content box as "value" is of "maxvalue".
class progress final : public event_handler {
public:
    std::string_view name() const override { return "progress"; }
    behavior::control_type control_type() const override { return control_type::progress; }

    bool draw_foreground(view::view&, dom::element&, gfx::graphics&, const gfx::rect& border_box) override;
    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;
};

} // namespace behavior
