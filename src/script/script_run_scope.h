#pragma once

#include "tool/eval/script_object.h"
#include "view/actor.h"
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
    /// `source` is where the script's text came from (`tool::eval::program::source`); `acting` is the script as it
    /// acts, led to by whatever set it going (`view::actor::least`), and judged by the least of their origins
    /// (`view::actor::least_origin`).
    script_run_scope(::view::view& running_view, dom::element& owner, ::view::document& running,
                     const tool::string& script_source, const ::view::actor& acting, ::view::origin judged)
        : view(&running_view), element(&owner), document(&running), source(script_source), origin(std::move(judged)),
          acting_(acting) {}

    bool has_ended() const { return !view; }

    void end() {
        acting_ = ::view::actor(std::nullopt, nullptr);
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
    /// Of that resource, else of the document; but that of another origin where code of one led to the run. All
    /// that reaches beyond the document is judged by it (`view::may_use`).
    const ::view::origin origin;

    /// `target` when the script may see it; null for an element of a document that it, or code that led to it, may
    /// not see, which to the script lies beyond the end of its tree.
    dom::element* seen(dom::element* target) const { return target && acting_.may_see(*target) ? target : nullptr; }

    /// Where what the script writes into `target` (an attribute, a style property) comes from, as `view::handed_source`
    /// gives it for the run that acts: the script's resource, or that of the run of another origin that led to it
    /// (`view::actor::code_url`). The scripts of what it wrote keep that origin, and what that names is asked for as
    /// it.
    tool::string handed_source(dom::element& target) const {
        const ::view::document* const holder = target.document();
        return holder ? ::view::foreign_source(*holder, acting_.code_url()) : source;
    }
    /// Marks an element whose attribute `atom` the script writes as written from `handed_source`.
    void mark_written(dom::element& target, html::attr atom) const {
        if (target.document())
            target.mark_written(atom, handed_source(target));
    }
    /// The parent of `child` as the script sees it: none at the root of what it may see.
    dom::element* seen_parent(const dom::element& child) const { return seen(child.parent); }

private:
    /// Sees nothing once the run has ended.
    ::view::actor acting_;
};

/// The argument at `index`, or undefined.
inline tool::value argument_at(script_arguments arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : tool::value();
}

} // namespace css
