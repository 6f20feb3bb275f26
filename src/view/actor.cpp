#include "view/actor.h"

#include "dom/element.h"
#include "platform/thread_slot.h"
#include "view/document.h"

#include <algorithm>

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
    return a.is_code_ == b.is_code_ && a.asking_ == b.asking_ && a.running_ == b.running_ && a.source_ == b.source_ &&
           a.led_by_ == b.led_by_;
}

bool actor::run_link::holds_every_power() const {
    return asking && asking->is_local() && running && running->page_origin().is_local();
}

bool actor::run_link::may_see(dom::element& target) const {
    return asking && ::view::may_see(*asking, running.get(), target);
}

bool actor::run_link::may_act_for(dom::element& target) const {
    if (!may_see(target))
        return false;
    if (holds_every_power())
        return true;
    const std::optional<origin> made = maker_origin(target);
    return made && *made == *asking;
}

void actor::add_link(const run_link& link) {
    // Local code of a local page sees and uses all that such code does, and no more.
    const bool takes_nothing = link.holds_every_power() && run_link{asking_, running_, {}}.holds_every_power();
    if (!takes_nothing && std::ranges::find(led_by_, link) == led_by_.end())
        led_by_.push_back(link);
}

actor actor::least(const actor& a, const actor& b) {
    if (!b.is_code_)
        return a;
    if (!a.is_code_)
        return b;
    actor both = a;
    both.add_link({b.asking_, b.running_, b.own_url()});
    for (const run_link& link : b.led_by_)
        both.add_link(link);
    return both;
}

std::optional<origin> actor::weakest() const {
    if (!is_code_)
        return std::nullopt;
    for (const run_link& link : led_by_) {
        if (!link.asking || !link.asking->is_local())
            return link.asking;
    }
    return asking_;
}

bool actor::is_narrowed() const {
    return is_code_ && !(run_link{asking_, running_, {}}.holds_every_power() && led_by_.empty());
}

bool actor::may_use(capability what) const {
    if (!is_code_)
        return true;
    const std::optional<origin> judged = weakest();
    return judged && ::view::may_use(&*judged, what);
}

tool::string actor::own_url() const {
    if (!source_.empty() || !running_)
        return source_;
    return running_->location.text;
}

tool::string actor::code_url() const {
    const auto weaker = std::ranges::find_if(
        led_by_, [](const run_link& link) { return link.asking && !link.asking->is_local() && !link.url.empty(); });
    return weaker != led_by_.end() ? weaker->url : own_url();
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
    return pressing.weakest();
}

actor actor::now() {
    const actor_scope* const scope = innermost.get();
    return scope ? scope->acting_ : actor();
}

bool actor::may_see(dom::element& target) const {
    return !is_code_ || (run_link{asking_, running_, {}}.may_see(target) &&
                         std::ranges::all_of(led_by_, [&](const run_link& link) { return link.may_see(target); }));
}

bool actor::may_act_for(dom::element& target) const {
    return !is_code_ || (run_link{asking_, running_, {}}.may_act_for(target) &&
                         std::ranges::all_of(led_by_, [&](const run_link& link) { return link.may_act_for(target); }));
}

std::optional<origin> maker_origin(dom::element& element) {
    const document* const holder = element.document();
    if (!holder)
        return std::nullopt;
    return code_origin(*holder, element.maker_source());
}

bool actor::is_narrowed_now() {
    const actor_scope* const scope = innermost.get();
    return scope && scope->narrowed_;
}

std::shared_ptr<const actor> actor::shared_now() {
    const actor_scope* const scope = innermost.get();
    if (!scope || !scope->acting_.is_code_)
        return nullptr;
    if (!scope->shared_)
        scope->shared_ = std::make_shared<const actor>(scope->acting_);
    return scope->shared_;
}

actor_scope::actor_scope(actor acting)
    : acting_(acting.is_code() ? actor::least(acting, actor::now()) : std::move(acting)), outer_(innermost.get()) {
    set_innermost(this);
}

actor_scope::~actor_scope() {
    set_innermost(outer_);
}

} // namespace view
