#pragma once

// On whose behalf the engine acts on this thread: code of an origin that runs for a document, or the user and the host,
// who act for themselves.

#include "tool/object.h"
#include "view/origin.h"

#include <optional>

namespace dom {
class element;
}

namespace view {

class document;

/// Who asks for what is done: code that runs for a document (a script, with the origin of its text; a behaviour of the
/// module, with that of what made its element), or nobody, which stands for the user's own input and for the host.
class actor {
public:
    /// The user or the host.
    actor();
    /// Code of `asking` that runs for `running`. Without an origin it is code that sees no document at all.
    actor(std::optional<origin> asking, document* running);
    actor(const actor&);
    actor& operator=(const actor&);
    ~actor();

    /// Whoever acts on this thread now.
    static actor now();

    bool is_code() const { return is_code_; }

    /// Whether it may see `target`: the user and the host see everything, code what `view::may_see` lets it.
    bool may_see(dom::element& target) const;

    friend bool operator==(const actor&, const actor&);

private:
    bool is_code_ = false;
    std::optional<origin> asking_;
    tool::handle<document> running_;
};

/// Makes `acting` the one who acts on this thread while it lasts. Scopes nest, and the innermost one holds: the user's
/// input and the host's calls open one of nobody's around whatever code they start.
class actor_scope {
public:
    explicit actor_scope(actor acting);
    actor_scope(const actor_scope&) = delete;
    actor_scope& operator=(const actor_scope&) = delete;
    ~actor_scope();

private:
    friend class actor;
    const actor acting_;
    const actor_scope* const outer_;
};

} // namespace view
