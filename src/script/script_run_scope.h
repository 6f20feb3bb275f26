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
    /// `source` is where the script's text came from (`tool::eval::program::source`).
    script_run_scope(::view::view& running_view, dom::element& owner, ::view::document& running,
                     const tool::string& script_source)
        : view(&running_view), element(&owner), document(&running), source(script_source),
          origin(::view::code_origin(running, script_source)) {}

    bool has_ended() const { return !view; }

    void end() {
        machine = nullptr;
        element = nullptr;
        document = nullptr;
        view = nullptr;
    }

    tool::handle<::view::view> view;
    /// The element whose style holds the script.
    tool::handle<dom::element> element;
    /// The element's document, for which the script runs.
    tool::handle<::view::document> document;
    tool::eval::vm* machine = nullptr;
    /// The URL of the resource whose text the script is, where that is not its document's own; empty for that.
    const tool::string source;
    /// Of that resource, else of the document. What the script sees beyond its own document, and all that reaches
    /// beyond the document, is judged by it (`view::may_see`, `view::may_use`).
    const ::view::origin origin;

    /// `target` when the script may see it; null for an element of a document that it may not see, which to the
    /// script lies beyond the end of its tree.
    dom::element* seen(dom::element* target) const {
        return target && ::view::may_see(origin, document.get(), *target) ? target : nullptr;
    }

    /// Marks an element whose attribute `atom` the script writes as written by the script's resource, whose origin the
    /// scripts of those attributes keep, and what that attribute names is asked for as.
    void mark_written(dom::element& target, html::attr atom) const {
        if (const ::view::document* holder = target.document())
            target.mark_written(atom, ::view::foreign_source(*holder, source));
    }
    /// The parent of `child` as the script sees it: none at the root of what it may see.
    dom::element* seen_parent(const dom::element& child) const { return seen(child.parent); }
};

/// The argument at `index`, or undefined.
inline tool::value argument_at(script_arguments arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : tool::value();
}

} // namespace css
