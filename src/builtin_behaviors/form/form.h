#pragma once

#include "dom/behavior/event_handler.h"
#include "tool/value.h"

namespace behavior {

/// Its value is a map from the names of the controls inside it to their values. A submit button sends them as a
/// request, and a reset button puts back those that the form began with or was last given. Both go through a posted
/// event, whose data others may change or handle first.
class form final : public event_handler {
public:
    std::string_view name() const override { return "form"; }
    behavior::control_type control_type() const override { return control_type::form; }

    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;

private:
    bool on_button_click(view::view& view, dom::element& element, dom::element& button);

    tool::value values_;
};

} // namespace behavior
