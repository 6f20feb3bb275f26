#pragma once

#include "dom/behavior/event_handler.h"
#include "tool/string.h"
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
    /// Assigns the values of a reset as the code that gave them.
    void put_back(view::view& view, dom::element& element, const tool::value& values);
    /// Takes the code that acts now as the one that gave the values.
    void remember_source(dom::element& element);

    tool::value values_;
    /// Where the values that a reset puts back came from, where that is of another origin than the form's document: the
    /// code that assigned them (`view::handed_source`). They are written back as that code's, so that the markup of an
    /// editor's value names nothing that its origin may not reach. Empty for the document's own.
    tool::string values_source_;
};

} // namespace behavior
