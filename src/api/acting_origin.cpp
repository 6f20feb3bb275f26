#include "api/acting_origin.h"

#include "platform/thread_slot.h"
#include "view/document.h"

namespace api {
namespace {

constinit tool::thread_slot<const acting_scope*> innermost;

} // namespace

acting_scope::acting_scope() : for_host_(true), outer_(innermost) {
    innermost = this;
}

acting_scope::acting_scope(element_handle element) : for_host_(false), outer_(innermost) {
    if (const view::document* const holder = element ? element->document() : nullptr)
        origin_ = holder->page_origin();
    innermost = this;
}

acting_scope::~acting_scope() {
    innermost = outer_;
}

bool may_reach(dom::element& target) {
    const acting_scope* const caller = innermost.get();
    if (!caller || caller->for_host_ || !target.document())
        return true;
    return caller->origin_ && view::may_see(*caller->origin_, target);
}

element_handle reachable(element_handle target) {
    return target && may_reach(*target) ? target : nullptr;
}

bool may_use(capability what) {
    const acting_scope* const caller = innermost.get();
    if (!caller || caller->for_host_)
        return true;
    return caller->origin_ && view::may_use(&*caller->origin_, what);
}

} // namespace api
