#pragma once

#include "tool/eval/script_object.h"
#include "view/origin.h"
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
    script_run_scope(::view::view& running_view, dom::element& owner, const ::view::origin& running_origin)
        : view(&running_view), element(&owner), origin(running_origin) {}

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
    /// Of the document whose style holds the script. The script sees only elements of documents of this origin, and
    /// what reaches beyond its document is judged by it.
    const ::view::origin origin;

    /// `target` when the script may see it; null for an element of a document of another origin, which to the
    /// script lies beyond the end of its tree.
    dom::element* seen(dom::element* target) const {
        return target && ::view::may_see(origin, *target) ? target : nullptr;
    }
    /// The parent of `child` as the script sees it: none at the root of what it may see.
    dom::element* seen_parent(const dom::element& child) const { return seen(child.parent); }
};

/// The argument at `index`, or undefined.
inline tool::value argument_at(script_arguments arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : tool::value();
}

} // namespace css
