/*
 * Tracks who acts on the current thread and judges what they may do. An actor points to an
 * unchanging record of its own run and the runs that led to it, and a permission holds only if
 * each of those runs has it. Opening an actor_scope merges the new actor with the one acting
 * outside and makes the scope the thread's innermost; closing it puts the outer one back. Scopes
 * must therefore close in reverse order, on the thread that opened them. Code that remembers a
 * cause reads it from the innermost scope.
 */
#include "view/actor.h"

#include "dom/element.h"
#include "platform/thread_slot.h"
#include "view/document.h"

#include <algorithm>

namespace view {
namespace {

// Head of a chain of scopes linked by outer_. It owns none of them, and null means that nobody's
// code acts.
constinit tool::thread_slot<const actor_scope*> innermost;

/// Leaves the thread's last error as it was, which a window procedure's caller may be about to read.
void set_innermost(const actor_scope* scope) {
    const DWORD error = GetLastError();
    innermost.set(scope);
    SetLastError(error);
}

} // namespace

actor::actor() = default;
// An empty source takes the running document's location as the code's URL; without a document the
// URL stays empty.
actor::actor(std::optional<origin> asking, const document* running, std::string_view source)
    : runs_(
          std::make_shared<const runs>(runs{{std::move(asking), run_place::of(running),
                                             source.empty() && running ? running->location.text : tool::string(source)},
                                            {}})) {}
actor::actor(const actor&) = default;
actor& actor::operator=(const actor&) = default;
actor::~actor() = default;

// Copies share one record, so the pointer test settles most cases cheaply. Otherwise led_by is
// compared in order: the same runs merged in another order are not equal.
bool operator==(const actor& a, const actor& b) {
    return a.runs_ == b.runs_ ||
           (a.runs_ && b.runs_ && a.runs_->own == b.runs_->own && a.runs_->led_by == b.runs_->led_by);
}

const std::optional<origin>& actor::asking() const {
    static const std::optional<origin> none;
    return runs_ ? runs_->own.asking : none;
}

bool actor::run_link::holds_every_power() const {
    return asking && asking->is_local() && running.serial != 0 && running.page.is_local();
}

// The namespace is spelled out because the member of the same name would hide the free function.
bool actor::run_link::may_see(dom::element& target) const {
    const document* const holder = target.document();
    return asking && holder && ::view::may_see(*asking, running, *holder);
}

bool actor::run_link::may_act_for(dom::element& target) const {
    if (!may_see(target))
        return false;
    if (holds_every_power())
        return true;
    const std::optional<origin> made = maker_origin(target);
    // asking has a value here, since may_see has answered yes.
    return made && *made == *asking;
}

// Nobody passes every test without the judge being asked; for code a single no is enough to
// refuse.
template <class Judge>
bool actor::all_runs(Judge judge) const {
    return !runs_ || (judge(runs_->own) && std::ranges::all_of(runs_->led_by, judge));
}

bool actor::runs::would_take(const run_link& link) const {
    // Local code of a local page sees and uses all that such code does, and no more.
    const bool takes_nothing = link.holds_every_power() && own.holds_every_power();
    return !takes_nothing && !(link == own) && std::ranges::find(led_by, link) == led_by.end();
}

bool actor::runs::add(const run_link& link) {
    if (!would_take(link))
        return false;
    led_by.push_back(link);
    return true;
}

// The result keeps a's own run and files b's runs under led_by: X with Y led by Z gives X led by Y
// and Z. The two arguments are thus not interchangeable when both are code.
actor actor::least(const actor& a, const actor& b) {
    if (!b.runs_ || a.runs_ == b.runs_)
        return a;
    if (!a.runs_)
        return b;
    // Records merge the same runs over and over: what takes nothing away costs no copy.
    const runs& other = *b.runs_;
    if (!a.runs_->would_take(other.own) &&
        std::ranges::none_of(other.led_by, [&](const run_link& link) { return a.runs_->would_take(link); }))
        return a;
    runs both = *a.runs_;
    bool added = both.add(b.runs_->own);
    // add is called before added is tested; the other way round, the first success would keep
    // later links from being added.
    for (const run_link& link : b.runs_->led_by)
        added = both.add(link) || added;
    if (!added)
        return a;
    actor result;
    result.runs_ = std::make_shared<const runs>(std::move(both));
    return result;
}

std::optional<origin> actor::least_origin() const {
    if (!runs_ || !runs_->own.asking)
        return std::nullopt;
    origin least = *runs_->own.asking;
    // One run without an origin leaves no origin to judge by, so the answer is none, not the least
    // of the rest.
    for (const run_link& link : runs_->led_by) {
        if (!link.asking)
            return std::nullopt;
        least = origin::least(least, *link.asking);
    }
    return least;
}

// Local code of a local page counts as narrowed once any run is listed in led_by.
bool actor::is_narrowed() const {
    return runs_ && !(runs_->own.holds_every_power() && runs_->led_by.empty());
}

bool actor::is_own_code_of(const document& page) const {
    return runs_ && runs_->led_by.empty() && runs_->own.asking && *runs_->own.asking == page.page_origin() &&
           runs_->own.running.serial == page.serial() && runs_->own.url == page.location.text;
}

// The origin is tested first, so the pointer handed on is never null, and code without an origin
// may use nothing.
bool actor::may_use(capability what) const {
    return all_runs([&](const run_link& link) { return link.asking && ::view::may_use(&*link.asking, what); });
}

bool actor::may_request(std::string_view url) const {
    return all_runs([&](const run_link& link) { return link.asking && ::view::may_request(*link.asking, url); });
}

bool actor::may_read(const origin& requested_as, std::string_view url) const {
    return all_runs(
        [&](const run_link& link) { return link.asking && ::view::may_read(&*link.asking, requested_as, url); });
}

// Local code led to by a script of one server answers with that script's URL. Runs are compared by
// origin, so two scripts of the same server are no mixture, and the first one's URL stands.
tool::string actor::code_url() const {
    if (!runs_)
        return {};
    // What the run hands on is of the server whose run led to it; of neither where runs of two servers did.
    const auto served = [](const run_link& link) {
        return link.asking && !link.asking->is_local() && !link.url.empty();
    };
    const run_link* led = nullptr;
    for (const run_link& link : runs_->led_by) {
        if (!served(link))
            continue;
        if (led && !(*link.asking == *led->asking))
            return tool::string(mixed_source);
        led = led ? led : &link;
    }
    if (!led)
        return runs_->own.url;
    if (served(runs_->own) && !(*runs_->own.asking == *led->asking))
        return tool::string(mixed_source);
    return led->url;
}

// The string from code_url is a temporary that lasts until foreign_source has returned, so the
// view of it holds for the call.
tool::string handed_source(const document& receiving, std::string_view otherwise) {
    const actor acting = actor::now();
    return foreign_source(receiving, acting.is_code() ? acting.code_url().view() : otherwise);
}

// An item from a server keeps that server as issuer whoever presses it. A local item pressed by
// code takes the least origin of that code, which is none if one of its runs has no origin.
std::optional<origin> command_issuer(dom::element& item, dom::element& receiver) {
    const document* const holder = item.document() ? item.document() : receiver.document();
    if (!holder)
        return std::nullopt;
    const origin issuer = source_origin(*holder, item.markup_source());
    const actor pressing = actor::now();
    if (!issuer.is_local() || !pressing.is_code())
        return issuer;
    return pressing.least_origin();
}

actor actor::now() {
    const actor_scope* const scope = innermost.get();
    return scope ? scope->acting_ : actor();
}

bool actor::may_see(dom::element& target) const {
    return all_runs([&](const run_link& link) { return link.may_see(target); });
}

bool actor::may_act_for(dom::element& target) const {
    return all_runs([&](const run_link& link) { return link.may_act_for(target); });
}

std::optional<origin> maker_origin(dom::element& element) {
    const document* const holder = element.document();
    if (!holder)
        return std::nullopt;
    return source_origin(*holder, element.maker_source());
}

bool actor::is_narrowed_now() {
    const actor_scope* const scope = innermost.get();
    return scope && scope->narrowed_;
}

std::shared_ptr<const actor> actor::shared_now() {
    const actor_scope* const scope = innermost.get();
    if (!scope || !scope->acting_.is_code())
        return nullptr;
    return scope->shared();
}

// The pointers lead into the outermost scope that acts the same, so nested scopes share one record
// and one hint. On a null answer hint is left untouched.
const std::shared_ptr<const actor>* actor::narrowed_record_now(change_note_hint** hint) {
    const actor_scope* const scope = innermost.get();
    if (!scope || !scope->narrowed_)
        return nullptr;
    const actor_scope& sharing = scope->sharing();
    if (hint)
        *hint = &sharing.hint_;
    return &sharing.shared();
}

const actor_scope& actor_scope::sharing() const {
    // A scope within one that acts the same shares its record; the scopes around it outlast it.
    if (!sharing_) {
        const actor_scope* scope = this;
        // Compares record pointers, not values; led_to makes this work by handing back the outer
        // actor itself when the two are equal.
        while (scope->outer_ && scope->outer_->acting_.runs_ == scope->acting_.runs_)
            scope = scope->outer_;
        sharing_ = scope;
    }
    return *sharing_;
}

const std::shared_ptr<const actor>& actor_scope::shared() const {
    const actor_scope& scope = sharing();
    if (!scope.shared_)
        scope.shared_ = std::make_shared<const actor>(scope.acting_);
    return scope.shared_;
}

// Nobody is not merged with the code outside, so a scope of nobody's sets that code's limits aside
// while it lasts.
actor actor_scope::led_to(actor acting) {
    if (!acting.is_code())
        return acting;
    actor outer = actor::now();
    actor both = actor::least(acting, outer);
    // Code that runs within the same code acts as it, and what remembers either holds one value.
    return both == outer ? outer : both;
}

// led_to and outer_ must both read the enclosing scope, so this one is made innermost only after
// its members are set.
actor_scope::actor_scope(actor acting) : acting_(led_to(std::move(acting))), outer_(innermost.get()) {
    set_innermost(this);
}

actor_scope::~actor_scope() {
    set_innermost(outer_);
}

} // namespace view
