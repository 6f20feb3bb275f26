#pragma once

#include "tool/eval/script_object.h"
#include "view/view.h"

namespace tool::eval {
class vm;
}

namespace css {

using script_arguments = std::span<const tool::value>;

/// What the objects of one script run share. A behaviour or a host may keep such an object beyond the run; the scope
/// has then ended, and the object does nothing.
class script_run_scope final : public tool::object {
public:
    script_run_scope(::view::view& running_view, dom::element& owner) : view(&running_view), element(&owner) {}

    bool has_ended() const { return !view; }

    void end() {
        machine = nullptr;
        element = nullptr;
        view = nullptr;
    }

    tool::handle<::view::view> view;
    /// The element whose style holds the script.
    tool::handle<dom::element> element;
    tool::eval::vm* machine = nullptr;
};

/// The argument at `index`, or undefined.
inline tool::value argument_at(script_arguments arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : tool::value();
}

} // namespace css
