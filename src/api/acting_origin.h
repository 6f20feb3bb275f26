#pragma once

// Whom the flat functions act for. The host's calls act for nobody and reach everything. A behaviour of the module
// acts for the document of the element that it serves, with the origin of what named it there, else of what made
// that element (`view::behavior_origin`): every element that it reads, writes or is handed passes the rule of script
// walks (`view::may_see`) for that document and origin, and what reaches beyond the document is judged by
// `view::may_use` with that origin. What it does for a script's call, or for an event that code fired, it does with
// the least powers of that code and its own (`view::actor::least`). What it writes into elements (attributes, style
// properties, markup) and what it asks for are stamped by who acts, as a script's are (`view::handed_source`).

#include "api/types.h"
#include "tool/object.h"
#include "view/actor.h"
#include "view/origin.h"

#include <optional>

namespace api {

using view::capability;

/// Who the flat functions of this thread act for while it lasts. Scopes nest; the innermost one holds.
class acting_scope {
public:
    /// For the document of `element`, which a behaviour of the module serves, with the origin of what named the
    /// behaviour (`view::behavior_origin`). An element in no document gives a caller that sees no document at all.
    explicit acting_scope(element_handle element, std::string_view named_by = {});
    /// For the host, which has no origin.
    static acting_scope host() { return acting_scope(); }
    /// For the document of `element`, for a behaviour that the engine makes for it now, with the origin of what named
    /// that behaviour (`view::naming_source`), as the behaviour will act once it is attached.
    static acting_scope making_behavior(element_handle element);

    acting_scope(const acting_scope&) = delete;
    acting_scope& operator=(const acting_scope&) = delete;
    ~acting_scope();

private:
    acting_scope();

    bool for_host_;
    const acting_scope* outer_;
    /// For the document of the element, with the origin of what named the behaviour (`view::behavior_origin`), led to
    /// by whatever code acted when the scope opened. It judges what the caller reaches and uses, and the engine below
    /// judges by it what only code is refused.
    std::optional<view::actor_scope> actor_;

    friend bool may_reach(dom::element& target);
    friend bool may_use(capability what);
    friend bool is_host_calling();
};

/// Whether the caller may reach `target`: the host everything; a behaviour the elements of the documents that its
/// origin may see, and those in no document, which it made or took out itself and which show nothing.
bool may_reach(dom::element& target);
/// `target` when the caller may reach it, else null, as if the tree ended there.
element_handle reachable(element_handle target);
/// Whether the caller may use `what`.
bool may_use(capability what);
/// Whether the host itself calls, which no behaviour does, whatever its origin.
bool is_host_calling();
/// Where what the caller writes into `target` now (an attribute, a style property, markup) comes from, and what it asks
/// for for it is named by: the code that acts, with every run that led to it, as `view::handed_source` gives it for a
/// script's writes; empty for the host, and for an element in no document.
tool::string acting_source(dom::element& target);

} // namespace api
