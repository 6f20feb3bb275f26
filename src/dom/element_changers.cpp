// Who changed an element, until its style follows the change.
//
// The element that code changed keeps the record. As its style is resolved it hands the record, once, to the children
// whose styles wait: each is marked as waiting (`changer_handed`), and finds the record with its parent, which counts
// the children that wait for it. A child that code changed while its parent's style waits for the same change is
// marked the same way and keeps nothing of its own. Before a parent's children change, those that wait for it take a
// record of their own, so that one that moves keeps what it had and finds no other parent's.

#include <cassert>

#include "dom/child_walks.h"
#include "dom/element.h"
#include "view/cause_records.h"
#include "view/document.h"
#include "view/view.h"

namespace dom {
namespace {

using record = std::shared_ptr<const view::actor>;
using records = view::cause_records;

/// How far up code's change is looked for among ancestors whose styles wait too, before the element keeps a record of
/// its own: a deep subtree that a change restyles pays for a record every so many levels.
constexpr int max_waiting_steps = 16;

record least_of(record a, const record& b) {
    records::merge(a, b);
    return a;
}

/// What `parent` handed down as its style was resolved, to the children that still wait for it; null when none.
const record& handed_by(records& kept, const element& parent) {
    static const record none;
    if (!parent.has_flag(element_flags::changer_waited))
        return none;
    const records::element_record* const held = kept.find(parent);
    return held ? held->handed : none;
}

/// What `changed` answers for who changed it: its own record, and what it waits for from its parent. Where it waits
/// for a parent whose style waits as well, that is what the parent will hand down: its own answer.
record answer(records& kept, const element& changed) {
    record result;
    for (const element* at = &changed; at;) {
        if (at->has_flag(element_flags::changed_by_code)) {
            if (const records::element_record* own = kept.find(*at))
                result = least_of(std::move(result), own->own);
        }
        if (!at->has_flag(element_flags::changer_handed))
            break;
        const element* const parent = at->parent;
        if (!parent)
            break;
        if (const record& handed = handed_by(kept, *parent))
            return least_of(std::move(result), handed);
        at = parent;
    }
    return result;
}

/// Whether `changed` answers exactly `changer` (`answer`), looked for up to `max_steps` ancestors whose styles wait as
/// well.
bool answers_only(records& kept, const element& changed, const record& changer, int max_steps) {
    bool found = false;
    for (const element* at = &changed; at && max_steps-- >= 0;) {
        if (at->has_flag(element_flags::changed_by_code)) {
            const records::element_record* const own = kept.find(*at);
            if (own && own->own) {
                if (own->own != changer)
                    return false;
                found = true;
            }
        }
        if (!at->has_flag(element_flags::changer_handed) || !at->parent)
            return found;
        if (const record& handed = handed_by(kept, *at->parent))
            return handed == changer;
        at = at->parent;
    }
    return false;
}

/// Stops `child` waiting for its parent.
void stop_waiting(records& kept, element& child) {
    element* const parent = child.parent;
    records::element_record* const held = parent ? kept.find(*parent) : nullptr;
    // One child fewer that waits, while others still do, changes no answer, unless children wait for this one in turn.
    if (!held || held->waiting <= 1 || child.has_flag(element_flags::changer_waited))
        kept.forget_answers();
    child.set_flag(element_flags::changer_handed, false);
    if (!held || held->waiting == 0)
        return;
    if (--held->waiting == 0) {
        held->handed = nullptr;
        parent->set_flag(element_flags::changer_waited, false);
        kept.drop_if_empty(*parent);
    }
}

/// Marks `child` as waiting for what its parent hands down.
void wait_for_parent(records& kept, element& child) {
    element& parent = *child.parent;
    // One more child that waits for a parent that others wait for already changes no answer, unless children wait
    // for this one in turn, whose answers it leads to now.
    if (parent.has_flag(element_flags::changer_waited) && !child.has_flag(element_flags::changer_waited)) {
        if (records::element_record* const held = kept.find(parent)) {
            child.set_flag(element_flags::changer_handed);
            ++held->waiting;
            return;
        }
    }
    records::element_record& held = kept.at(parent);
    if (!parent.has_flag(element_flags::changer_waited)) {
        held.waiting = 0;
        held.handed = nullptr;
        parent.set_flag(element_flags::changer_waited);
    }
    child.set_flag(element_flags::changer_handed);
    ++held.waiting;
}

/// Gives each child that waits for `parent` a record of its own of `handed` (nothing where null), and lets the parent
/// hand nothing more to them.
void settle_children(records& kept, element& parent, const record& handed) {
    kept.forget_answers();
    for_each_child(parent, [&](element& child) {
        if (!child.has_flag(element_flags::changer_handed))
            return;
        child.set_flag(element_flags::changer_handed, false);
        if (!handed)
            return;
        records::element_record& own = kept.at(child);
        if (!child.has_flag(element_flags::changed_by_code))
            own.own = nullptr;
        records::merge(own.own, handed);
        child.set_flag(element_flags::changed_by_code);
    });
    if (records::element_record* held = kept.find(parent)) {
        held->waiting = 0;
        held->handed = nullptr;
    }
    parent.set_flag(element_flags::changer_waited, false);
    kept.drop_if_empty(parent);
}

constexpr element_flags any_changer_flag =
    element_flags::changed_by_code | element_flags::changer_handed | element_flags::changer_waited;

} // namespace

record element::changed_by() {
    if (!has_flag(element_flags::changed_by_code) && !has_flag(element_flags::changer_handed))
        return nullptr;
    view::view* const shown = view();
    return shown ? answer(shown->causes, *this) : nullptr;
}

namespace {

#ifndef NDEBUG
/// Whether what `hint` tells of `noted`'s parent is what the walk up to the view finds: the parent's record in that
/// view, and what it hands down or answers alone, exactly `changer`.
bool hint_holds(element& noted, const view::change_note_hint& hint, const record& changer) {
    view::view* const shown = noted.view();
    if (!shown)
        return false;
    records& kept = shown->causes;
    const records::element_record* const held = kept.find(*noted.parent);
    if (!held || &held->waiting != hint.waiting || !noted.parent->has_flag(element_flags::changer_waited))
        return false;
    if (hint.hands_down)
        return held->handed == changer;
    return !held->handed && noted.parent->is_style_unresolved() &&
           (kept.answers_alone(*noted.parent, changer.get()) ||
            answers_only(kept, *noted.parent, changer, max_waiting_steps));
}
#endif

/// Whether `noted`, which the code that acts changes, answers for that code with its parent as the sibling noted last
/// found (`hint`): it waits for the parent, or begins to wait with the others, as `note_changer` would have it.
bool noted_as_sibling(element& noted, const view::change_note_hint& hint, [[maybe_unused]] const record& changer) {
    element* const parent = noted.parent;
    if (!parent || parent != hint.parent || hint.generation != records::generation() ||
        noted.has_flag(element_flags::changed_by_code) || noted.is_document() ||
        (!hint.hands_down && !parent->is_style_unresolved()))
        return false;
    if (!noted.has_flag(element_flags::changer_handed)) {
        // Children that wait for this one would be led by the parent now: that changes answers, which is left to
        // `wait_for_parent`.
        if (noted.has_flag(element_flags::changer_waited))
            return false;
        // With no list of children and no record changed since, it is in the view where its sibling was noted, and
        // its parent answers there as it did.
        assert(hint_holds(noted, hint, changer));
        noted.set_flag(element_flags::changer_handed);
        ++*hint.waiting;
    } else {
        assert(hint_holds(noted, hint, changer));
    }
    return true;
}

/// Keeps in `hint` that the children of `parent` that the code which acts changes answer for it with their parent.
void keep_hint(view::change_note_hint& hint, records& kept, const element& parent, bool hands_down) {
    records::element_record* const held = kept.find(parent);
    const std::uint64_t own_code_of = hint.own_code_of;
    hint = held ? view::change_note_hint{records::generation(), &parent, &held->waiting, hands_down}
                : view::change_note_hint{};
    hint.own_code_of = own_code_of;
}

/// Whether a record of `changer` on `noted` would answer nothing that `noted` does not answer without it. That is so
/// where the code is the page's own and the page holds no text of another origin: every script that then runs for
/// the element or below it, as the change's style follows, is of the page's own text too, and has those very powers
/// by itself.
bool changes_no_answer(element& noted, const record& changer, view::change_note_hint& hint) {
    if (noted.has_flag(any_changer_flag))
        return false;
    const view::document* const page = noted.document();
    if (!page || page->holds_foreign_text)
        return false;
    if (hint.own_code_of != page->serial()) {
        if (!changer->is_own_code_of(*page))
            return false;
        // It is the very run that a script of the page's own text is, which leading to such a script adds nothing to.
        assert(*changer == view::actor(page->page_origin(), page));
        hint.own_code_of = page->serial();
    }
    // Text of another origin may still come before the style follows: the record is made then.
    noted.set_flag(element_flags::own_change_unrecorded);
    page->holds_unrecorded_changes = true;
    return true;
}

/// Notes the change of `page`'s own code on each element at or below `at` that keeps it without a record, parents
/// first, so that children that wait with their parent share its record. Frames' documents keep
/// their own.
void note_own_changes_below(element& at) {
    if (at.has_flag(element_flags::own_change_unrecorded)) {
        at.set_flag(element_flags::own_change_unrecorded, false);
        at.note_changer();
    }
    for_each_child(at, [](element& child) {
        if (!child.is_document())
            note_own_changes_below(child);
    });
}

} // namespace

void element::note_changer() {
    view::change_note_hint* hint = nullptr;
    const record* const acting = view::actor::narrowed_record_now(&hint);
    if (!acting || changes_no_answer(*this, *acting, *hint) || noted_as_sibling(*this, *hint, *acting))
        return;
    view::view* const shown = view();
    if (!shown)
        return;
    records& kept = shown->causes;
    const record& changer = *acting;
    // Where the parent hands down this change already, the element answers for it: waiting, it does already, and one
    // that does not wait yet waits with the others rather than keep the same record by itself.
    if (parent && !is_document() && handed_by(kept, *parent) == changer) {
        if (!has_flag(element_flags::changer_handed | element_flags::changed_by_code))
            wait_for_parent(kept, *this);
        if (has_flag(element_flags::changer_handed)) {
            keep_hint(*hint, kept, *parent, true);
            return;
        }
    }
    // A parent whose style waits hands down what it answers as it is resolved: where that is this change already,
    // the element keeps nothing of its own.
    if (parent && parent->is_style_unresolved() && !has_flag(element_flags::changed_by_code) && !is_document()) {
        if (!handed_by(kept, *parent) &&
            (kept.answers_alone(*parent, changer.get()) || answers_only(kept, *parent, changer, max_waiting_steps))) {
            if (!has_flag(element_flags::changer_handed))
                wait_for_parent(kept, *this);
            // Its siblings, forgotten again for the same change, find the answer without the walk up.
            kept.remember_answer(*parent, changer.get());
            keep_hint(*hint, kept, *parent, false);
            return;
        }
    }
    records::element_record& own = kept.at(*this);
    if (!has_flag(element_flags::changed_by_code))
        own.own = nullptr;
    records::merge(own.own, changer);
    set_flag(element_flags::changed_by_code);
}

void element::record_own_changes(view::document& page) {
    // Exactly as the page's code would have noted them: nobody else leads it here.
    const view::actor_scope nobody{view::actor()};
    const view::actor_scope own(view::actor(page.page_origin(), &page));
    note_own_changes_below(page);
}

void element::hand_down_unrecorded_change() {
    set_flag(element_flags::own_change_unrecorded, false);
    for (int i = 0; i < children.size(); ++i) {
        element* const child = children[i].get();
        if (child && child->is_style_unresolved() && !child->is_document())
            child->set_flag(element_flags::own_change_unrecorded);
    }
}

void element::hand_down_changer(view::view& resolved_in) {
    // A child that only waits, with no children of its own, stops waiting; where its parent was found in the view
    // that it is resolved in, with no list of children changed since, it is there too.
    const bool only_waits =
        !has_flag(element_flags::changed_by_code | element_flags::changer_waited) && children.size() == 0 && parent;
    if (only_waits && resolved_in.causes.is_seen_in_view(*parent)) {
        assert(view() == &resolved_in);
        stop_waiting(resolved_in.causes, *this);
        resolved_in.causes.see_in_view(*parent);
        return;
    }
    // Out of its tree, as while it moves, it keeps what its view holds for it until it is resolved there.
    view::view* const shown = view();
    if (!shown)
        return;
    records& kept = shown->causes;
    if (only_waits) {
        stop_waiting(kept, *this);
        if (shown == &resolved_in)
            kept.see_in_view(*parent);
        return;
    }
    kept.forget_answers();
    const record handed = children.size() > 0 ? answer(kept, *this) : nullptr;
    if (has_flag(element_flags::changer_handed))
        stop_waiting(kept, *this);
    // Only an element that was changed, or that children wait for, has a record of its own.
    const bool had_record = has_flag(element_flags::changed_by_code | element_flags::changer_waited);
    set_flag(element_flags::changed_by_code, false);
    records::element_record* held = had_record ? kept.find(*this) : nullptr;
    if (held) {
        held->own = nullptr;
        // Children that still wait for what an earlier resolution handed down keep that, unless this one hands down
        // the same, for which they go on waiting.
        if (held->handed && held->handed != handed && has_flag(element_flags::changer_waited))
            settle_children(kept, *this, held->handed);
    }
    if (handed) {
        // Every child whose style waits waits for what this one hands down; those noted while this style waited do
        // already. Where all of them were, as when the change restyled the whole subtree, none is looked at again.
        // Marking a child runs no code, so the children stay where they are, and the count is kept once for all.
        held = has_flag(element_flags::changer_waited) ? kept.find(*this) : nullptr;
        if (!held || held->waiting < children.size()) {
            int marked = 0;
            for (int i = 0; i < children.size(); ++i) {
                element* const child = children[i].get();
                if (child && child->is_style_unresolved() && !child->has_flag(element_flags::changer_handed) &&
                    !child->is_document()) {
                    child->set_flag(element_flags::changer_handed);
                    ++marked;
                }
            }
            if (marked > 0) {
                held = &kept.at(*this);
                if (!has_flag(element_flags::changer_waited)) {
                    held->waiting = 0;
                    held->handed = nullptr;
                    set_flag(element_flags::changer_waited);
                }
                held->waiting += marked;
            }
        }
        if (held && held->waiting > 0)
            held->handed = handed;
    } else if (has_flag(element_flags::changer_waited)) {
        settle_children(kept, *this, nullptr);
    }
    if (had_record || has_flag(element_flags::changer_waited))
        kept.drop_if_empty(*this);
}

void element::drop_changer(view::view& view) {
    if (!has_flag(any_changer_flag))
        return;
    records& kept = view.causes;
    kept.forget_answers();
    if (has_flag(element_flags::changer_handed))
        stop_waiting(kept, *this);
    set_flag(any_changer_flag, false);
    kept.drop(*this);
}

void element::settle_waiting_children() {
    // What a note found with a parent holds only while the children stay where they are.
    records::changed();
    if (!has_flag(element_flags::changer_waited))
        return;
    view::view* const shown = view();
    if (!shown)
        return;
    records& kept = shown->causes;
    // While its style waits, the children wait for what it will answer.
    const record& handed = handed_by(kept, *this);
    settle_children(kept, *this, handed ? handed : answer(kept, *this));
}

} // namespace dom
