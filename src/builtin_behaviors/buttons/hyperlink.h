#pragma once

#include "builtin_behaviors/buttons/push_control.h"

namespace behavior {

/// A link. It only tells that it was clicked; frames, the document, scripts or the host follow it.
class hyperlink final : public push_control {
public:
    std::string_view name() const override { return "hyperlink"; }
    behavior::control_type control_type() const override { return control_type::link; }

    bool is_focusable(dom::element&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;

private:
    bool press(view::view&, dom::element&, dom::element& source, bool pressed, press_reason) override;
    bool click(view::view&, dom::element&, dom::element& source, press_reason) override;
};

} // namespace behavior
