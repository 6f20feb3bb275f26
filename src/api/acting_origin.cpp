#include "api/acting_origin.h"

#include "dom/behavior/registry.h"
#include "platform/thread_slot.h"
#include "view/document.h"

namespace api {
namespace {

constinit tool::thread_slot<const acting_scope*> innermost_slot;

/// The innermost scope, read without touching the thread's last error, which the system's slot functions reset and
/// which the callers of a window procedure or a flat function may be about to read.
const acting_scope* innermost() {
    const DWORD error = GetLastError();
    const acting_scope* const scope = innermost_slot.get();
    SetLastError(error);
    return scope;
}

void set_innermost(const acting_scope* scope) {
    const DWORD error = GetLastError();
    innermost_slot.set(scope);
    SetLastError(error);
}

} // namespace

acting_scope::acting_scope() : for_host_(true), outer_(innermost()) {
    set_innermost(this);
    actor_.emplace(view::actor());
}

acting_scope::acting_scope(element_handle element, std::string_view named_by) : for_host_(false), outer_(innermost()) {
    std::optional<view::origin> origin;
    view::document* document = nullptr;
    std::string_view source;
    if (element && element->document()) {
        document = element->document();
        origin = view::behavior_origin(*element, named_by);
        source = view::behavior_source(*element, named_by);
    }
    set_innermost(this);
    // The behaviour acts as what named it, and what it writes and asks for is stamped so (`view::handed_source`). What
    // it does for a call, or for an event that code fired, is done for that code too.
    actor_.emplace(view::actor(origin, document, source));
}

acting_scope acting_scope::making_behavior(element_handle element) {
    return acting_scope(element, element ? view::naming_source(*element) : std::string_view());
}

acting_scope::~acting_scope() {
    set_innermost(outer_);
}

bool may_reach(dom::element& target) {
    const acting_scope* const caller = innermost();
    if (!caller || caller->for_host_ || !target.document())
        return true;
    return caller->actor_->acting().may_see(target);
}

element_handle reachable(element_handle target) {
    return target && may_reach(*target) ? target : nullptr;
}

bool is_host_calling() {
    const acting_scope* const caller = innermost();
    return !caller || caller->for_host_;
}

tool::string acting_source(dom::element& target) {
    const view::document* const holder = target.document();
    return holder ? view::handed_source(*holder, {}) : tool::string();
}

bool may_use(capability what) {
    if (is_host_calling())
        return true;
    return innermost()->actor_->acting().may_use(what);
}

} // namespace api
