// Reading and changing the state word, and bringing styles, layout and transitions up to date with it.

#include "css/cascade/master_sheet.h"
#include "dom/child_walks.h"
#include "view/actor.h"
#include "view/origin.h"
#include "view/view.h"

#include <optional>
#include <vector>

namespace dom {
namespace {

using enum element_state;

constexpr element_state expansion = expanded | collapsed;

bool has_inherited_state(const element* node, element_state bit) {
    while (node && !node->has_state(bit))
        node = node->parent;
    return node != nullptr;
}

/// The outermost element of the style set that `member` belongs to; null when it belongs to none.
element* style_set_root(element& member) {
    const tool::string name = member.parent ? member.computed_style().style_set : tool::string();
    if (name.empty())
        return nullptr;
    element* outermost = &member;
    while (outermost->parent && outermost->parent->computed_style().style_set == name)
        outermost = outermost->parent;
    return outermost;
}

bool state_affects_style(view::document& document, element& changed, element_state bits,
                         css::state_place where = css::state_place::anywhere,
                         std::vector<tool::string>* sources = nullptr) {
    if (any(bits & expansion))
        bits |= expansion;
    const element* scope = style_set_root(changed);
    if (scope == &changed)
        bits |= root;
    return document.style_sheet().depends_on_states(changed, bits, where, scope, sources) ||
           css::master_style_sheet().depends_on_states(changed, bits, where, scope);
}

/// Whether a change of `bits` of `changed` may change a style, as `state_affects_style` answers. What the restyle then
/// moves may come under a mouse that stays where it is: where rules of a text of another origin than the document's
/// that move boxes depend on those states (a served sheet that a local page links, the STYLE of a served include),
/// that came by their text, which is answered for it then as well as for whoever acts
/// (`view::view::note_pointer_mover`). `moved_by` is set to that text's code, for the transition that the change
/// starts.
bool restyles_for_states(view::view& view, view::document& document, element& changed, element_state bits,
                         view::actor* moved_by = nullptr) {
    std::vector<tool::string> sources;
    const bool restyles = state_affects_style(document, changed, bits, css::state_place::anywhere, &sources);
    if (sources.empty())
        return restyles;
    view::actor by_rules = view.note_rule_movers(document, sources);
    if (moved_by && by_rules.is_narrowed())
        *moved_by = std::move(by_rules);
    return restyles;
}

/// The element, or for inline text the ancestor whose lines show it.
element& painting_box(view::view& view, element& inner) {
    element* box = &inner;
    while (box->parent && box->computed_style(view).display == css::display::inline_)
        box = box->parent;
    return *box;
}

/// Computes the style anew; if it is another one now, queues `queued`.
void restyle_and_queue(view::view& view, element& restyled, element& queued) {
    const style_handle before = &restyled.held_style();
    restyled.forget_style();
    const style& after = restyled.computed_style(view);
    if (&after != before)
        view.updates.schedule(view, &queued, !before->same_layout(after));
}

/// Computes the style of an element whose focus changes anew, and with it those of its descendants when a rule names
/// its state above its subject. Queues `queued` when anything may look otherwise now.
void restyle_for_focus(view::view& view, element& changed, element& queued, bool reaches_below) {
    if (!reaches_below) {
        restyle_and_queue(view, changed, queued);
        return;
    }
    const style_handle before = &changed.held_style();
    changed.reset_children_styles(true);
    const style& after = changed.computed_style(view);
    view.updates.schedule(view, &queued, !before->same_layout(after));
}

/// A `+` selector makes an element's style depend on the state of the one before it.
void restyle_next_sibling(view::view& view, element& changed) {
    const tool::handle<element> sibling = changed.next_sibling();
    if (sibling && !sibling->is_style_unresolved())
        restyle_and_queue(view, *sibling, *sibling);
}

/// Starts the transition that a change of `bits` asks for, if any. The element then holds its old style again, which
/// the transition starts from.
bool start_transition(view::view& view, element& changed, css::transition kind, element_state bits,
                      const style& old_style, const style& new_style) {
    const bool slides = kind == css::transition::slide && any(bits & expansion);
    const bool blends = kind == css::transition::blend && any(bits & hover);
    if (!slides && !blends)
        return false;
    changed.set_held_style(old_style);
    if (view.start_animation(changed, slides ? view::animation_type::slide : view::animation_type::blend, new_style))
        return true;
    changed.forget_style();
    return false;
}

/// Starts the transition that the change asks for (`start_transition`) as the rules that moved the boxes for it
/// (`restyles_for_states`) and whoever acts: its steps then move what lies under the mouse for them.
bool start_transition_for(const view::actor& moved_by, view::view& view, element& changed, css::transition kind,
                          element_state bits, const style& old_style, const style& new_style) {
    std::optional<view::actor_scope> by_rules;
    if (moved_by.is_code())
        by_rules.emplace(moved_by);
    return start_transition(view, changed, kind, bits, old_style, new_style);
}

/// Disabling reaches the descendants, whose rules were not asked.
void restyle_for_disabling(view::view& view, element& changed) {
    view.updates.request(view, &changed, false);
    changed.reset_children_styles(true);
}

/// The current item of a list is commonly styled by whether the list has the focus.
void restyle_current_item(view::view& view, element& focused) {
    if (focused.is_document())
        return;
    tool::handle<element> item;
    focused.visit(
        [&](element& node) {
            item = node.has_state(current) ? &node : nullptr;
            return item != nullptr;
        },
        [](element& node) { return node.is_document(); });
    if (item) {
        view.updates.schedule(view, item, false);
        item->reset_children_styles(true);
    }
}

using state_hook = bool (behavior::event_handler::*)(view::view*, element&, element&, element_state&);

/// Whether a page of the target's origin holds the parent of `page`, the document element of a frame's page.
bool frame_is_seen(const view::document* from, element& page) {
    const view::document* const around = page.parent ? page.parent->document() : nullptr;
    return around && from && view::may_see(from->page_origin(), from, *around);
}

/// Whether a behaviour of the target or of an ancestor took the request over. The ancestors end where a page of another
/// origin than the target's begins, whose behaviours hear nothing of its page.
bool offer_to_behaviors(view::view* view, element& target, element_state& bits, state_hook hook) {
    if (!any(bits & (current | checked)))
        return false;
    const view::document* const page = target.document();
    for (element* owner = &target; owner;
         owner = owner->is_document() && !frame_is_seen(page, *owner) ? nullptr : owner->parent) {
        const auto held = keep_alive(*owner);
        if (owner->behaviors().ask([&](auto& handler) { return (handler.*hook)(view, *owner, target, bits); }))
            return true;
    }
    return false;
}

} // namespace

element_state element::get_state(bool full) {
    element_state bits = state & storable & ~(animating | empty | focusable);
    const auto add_if = [&](bool condition, element_state bit) { bits |= condition ? bit : none; };
    add_if(animation() != nullptr, animating);
    add_if(is_empty(), empty);
    add_if(full && is_disabled(), disabled);
    add_if(full && is_read_only(), read_only);
    add_if(!any(bits & disabled) && tab_index() != no_tab_index, focusable);
    add_if(is_document(), element_state::root);
    add_if(children.size() == 1, has_child);
    add_if(children.size() > 1, has_children);
    return bits;
}

bool element::is_disabled() const {
    return has_inherited_state(this, disabled);
}

bool element::is_read_only() const {
    return has_inherited_state(this, read_only);
}

bool element::is_empty() {
    return (text_.empty() && children.empty()) ||
           behaviors().ask([&](behavior::event_handler& handler) { return handler.is_content_empty(*this); });
}

void element::store_state(element_state bits) {
    state |= bits & storable;
    if (any(bits & expansion))
        state &= any(bits & expanded) ? ~collapsed : ~expanded;
}

void element::erase_state(element_state bits) {
    const element_state erased = state & bits & storable;
    state &= ~erased;
    if (any(erased & expansion))
        state |= any(erased & expanded) ? collapsed : expanded;
}

bool element::set_state(view::view& view, element_state bits) {
    const element_state added = bits & storable & ~state;
    if (!any(added))
        return true;

    const auto self = keep_alive(*this);
    if (any(bits & current))
        view.clear_current_item(*this);
    const style_handle old_style = style_;
    store_state(bits);

    view::document* document = this->document();
    if (!document)
        return false;
    view::actor moved_by;
    if (!restyles_for_states(view, *document, *this, bits, &moved_by)) {
        if (any(bits & disabled))
            restyle_for_disabling(view, *this);
        return true;
    }

    const tool::handle<element> box = &painting_box(view, *this);
    const gfx::rect old_area = box->repaint_box();
    reset_children_styles(true);
    const style_handle new_style = &computed_style(view);
    restyle_next_sibling(view, *this);
    view.refresh_element_rect(*box, old_area);
    view.updates.schedule(view, this, any(added & expansion) || !old_style->same_layout(*new_style));

    if (any(bits & active)) {
        view.stop_animation(*box);
        view.refresh_element_area(*box);
    }
    if (box == this &&
        start_transition_for(moved_by, view, *this, new_style->transition, bits, *old_style, *new_style)) {
        if (new_style->transition == css::transition::slide || any(bits & expanded))
            on_visibility_change(view, any(bits & expanded));
    }
    return true;
}

bool element::clear_state(view::view& view, element_state bits) {
    if (!document())
        return false;
    element_state removed = bits & storable & state;
    if (!any(removed))
        return true;

    const auto self = keep_alive(*this);
    if (any(removed & popup)) {
        // A popup that whoever acts may not close stays shown; the other states go as asked.
        const bool hidden = view.popup_hidden(*this) || !has_state(popup);
        if (bits == popup)
            return hidden;
        if (!hidden) {
            bits &= ~popup;
            removed &= ~popup;
        }
    }

    view::document* document = this->document();
    view::actor moved_by;
    if (!document || !restyles_for_states(view, *document, *this, removed, &moved_by)) {
        erase_state(bits);
        if (any(bits & disabled))
            restyle_for_disabling(view, *this);
        return true;
    }

    const style_handle old_style = &computed_style(view);
    const tool::handle<element> box = &painting_box(view, *this);
    view.refresh_element_area(*box);
    if (box != this)
        box->reset_children_styles(true);

    erase_state(bits);
    restyle_next_sibling(view, *this);
    reset_children_styles(true);
    const style_handle new_style = &computed_style(view);
    view.updates.schedule(view, this, any(removed & expansion) || !old_style->same_layout(*new_style));

    if (box == this &&
        start_transition_for(moved_by, view, *this, old_style->transition, bits & ~collapsed, *old_style, *new_style)) {
        if (any(bits & expanded))
            on_visibility_change(view, false);
    }
    return true;
}

bool element::set_focus_state(view::view& view, bool by_keyboard) {
    state |= by_keyboard ? focus | tab_focus : focus;
    view::document* document = this->document();
    if (!document)
        return false;

    const auto self = keep_alive(*this);
    if (restyles_for_states(view, *document, *this, state)) {
        view.refresh_element_area(painting_box(view, *this));
        restyle_for_focus(view, *this, *this, state_affects_style(*document, *this, state, css::state_place::context));
    }
    restyle_next_sibling(view, *this);
    restyle_current_item(view, *this);
    return true;
}

bool element::clear_focus_state(view::view& view) {
    const auto self = keep_alive(*this);
    view::document* document = this->document();
    const bool affects_style = document && restyles_for_states(view, *document, *this, state);
    const bool reaches_below = affects_style && state_affects_style(*document, *this, state, css::state_place::context);
    const tool::handle<element> box = affects_style ? &painting_box(view, *this) : nullptr;
    state &= ~(focus | tab_focus | active);
    if (!document)
        return false;

    if (affects_style) {
        view.refresh_element_area(*box);
        restyle_for_focus(view, *this, *box, reaches_below);
    }
    restyle_next_sibling(view, *this);
    restyle_current_item(view, *this);
    return true;
}

namespace {

/// The current item of a focused element gets its keys: only who may move the keys to it or away from it changes
/// that state, as the focus's.
element_state judge_current(element& item, element_state bits) {
    return any(bits & element_state::current) && !view::view::may_move_focus(&item, nullptr)
               ? bits & ~element_state::current
               : bits;
}

} // namespace

bool element::request_set_state(element_state bits, view::view* view) {
    bits = judge_current(*this, bits);
    if (!any(bits))
        return false;

    const auto self = keep_alive(*this);
    if (view) {
        if (any(bits & focus)) {
            bits &= ~focus;
            view->set_focus(this);
        }
        computed_style(*view);
    }
    set_flag(element_flags::states_initialized);
    if (offer_to_behaviors(view, *this, bits, &behavior::event_handler::set_state))
        return true;
    if (view)
        return set_state(*view, bits);
    store_state(bits);
    return false;
}

bool element::request_clear_state(element_state bits, view::view* view) {
    // The focus state says where the keys go, which only who may move them away changes.
    if (any(bits & focus) && !view::view::may_move_focus(this, nullptr))
        bits &= ~(focus | tab_focus);
    bits = judge_current(*this, bits);
    if (!any(bits))
        return false;

    const auto self = keep_alive(*this);
    if (view)
        computed_style(*view);
    set_flag(element_flags::states_initialized);
    if (offer_to_behaviors(view, *this, bits, &behavior::event_handler::clear_state))
        return true;
    if (view)
        return clear_state(*view, bits);
    erase_state(bits);
    return false;
}

} // namespace dom
