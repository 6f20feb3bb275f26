#include "view/actor.h"

#include "dom/element.h"
#include "platform/thread_slot.h"
#include "view/document.h"

namespace view {
namespace {

constinit tool::thread_slot<const actor_scope*> innermost;

/// Leaves the thread's last error as it was, which a window procedure's caller may be about to read.
void set_innermost(const actor_scope* scope) {
    const DWORD error = GetLastError();
    innermost.set(scope);
    SetLastError(error);
}

} // namespace

actor::actor() = default;
actor::actor(std::optional<origin> asking, document* running, std::string_view source)
    : is_code_(true), asking_(std::move(asking)), running_(running), source_(source) {}
actor::actor(const actor&) = default;
actor& actor::operator=(const actor&) = default;
actor::~actor() = default;

bool operator==(const actor& a, const actor& b) {
    return a.is_code_ == b.is_code_ && a.asking_ == b.asking_ && a.running_ == b.running_ && a.source_ == b.source_;
}

tool::string actor::code_url() const {
    if (!source_.empty() || !running_)
        return source_;
    return running_->location.text;
}

tool::string handed_source(const document& receiving, std::string_view otherwise) {
    const actor acting = actor::now();
    return foreign_source(receiving, acting.is_code() ? acting.code_url().view() : otherwise);
}

std::optional<origin> command_issuer(dom::element& item, dom::element& receiver) {
    const document* const holder = item.document() ? item.document() : receiver.document();
    if (!holder)
        return std::nullopt;
    const origin issuer = code_origin(*holder, item.markup_source());
    const actor pressing = actor::now();
    if (!issuer.is_local() || !pressing.is_code())
        return issuer;
    return pressing.asking();
}

actor actor::now() {
    const actor_scope* const scope = innermost.get();
    return scope ? scope->acting_ : actor();
}

bool actor::may_see(dom::element& target) const {
    return !is_code_ || (asking_ && ::view::may_see(*asking_, running_.get(), target));
}

actor_scope::actor_scope(actor acting) : acting_(std::move(acting)), outer_(innermost.get()) {
    set_innermost(this);
}

actor_scope::~actor_scope() {
    set_innermost(outer_);
}

} // namespace view
