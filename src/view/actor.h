#pragma once

// On whose behalf the engine acts on this thread: code of an origin that runs for a document, or the user and the host,
// who act for themselves.

#include "tool/object.h"
#include "tool/string.h"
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
    /// Code of `asking` that runs for `running`. Without an origin it is code that sees no document at all. `source`
    /// is where the code's text came from, as `code_origin` takes it: empty for the document's own.
    actor(std::optional<origin> asking, document* running, std::string_view source = {});
    actor(const actor&);
    actor& operator=(const actor&);
    ~actor();

    /// Whoever acts on this thread now.
    static actor now();

    bool is_code() const { return is_code_; }
    /// The origin of the code; none for nobody, and for code that sees no document.
    const std::optional<origin>& asking() const { return asking_; }
    /// The URL of the code's text: of its resource, or of its document for the document's own. Empty for nobody.
    tool::string code_url() const;

    /// Whether it may see `target`: the user and the host see everything, code what `view::may_see` lets it.
    bool may_see(dom::element& target) const;

    friend bool operator==(const actor&, const actor&);

private:
    bool is_code_ = false;
    std::optional<origin> asking_;
    tool::handle<document> running_;
    tool::string source_;
};

/// Where markup that is handed to an element in `receiving` now comes from, as `foreign_source` gives it: the URL of
/// the code that acts, or while nobody does `otherwise` (the URL of the markup that made the element, which the engine
/// or the host hands on). What such markup names is requested as that origin's, wherever it goes.
tool::string handed_source(const document& receiving, std::string_view otherwise);

/// Who issues the command of `item` (a tool bar button, a menu item, what a page's key binding presses) to the control
/// `receiver`: the markup that gave the item its command, and the code that pressed it, if code did. Where either is of
/// another origin than the local one, that origin stands for both. A menu item is out of its document by the time its
/// command arrives; its markup then counts as of the receiver's document, unless it came from elsewhere. None when
/// neither is in a document.
std::optional<origin> command_issuer(dom::element& item, dom::element& receiver);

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
