#include "builtin_behaviors/dragging/drag_driver.h"

#include "builtin_behaviors/dragging/drop_slots.h"
#include "tool/scoped_value.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::drag_mode;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

element_state state_of(drag_mode mode) {
    return mode == drag_mode::copy ? element_state::copying : element_state::moving;
}

/// Whether `element` is already where `insert_child` would put it.
bool stands_at(const dom::element& element, const dom::element& parent, int position) {
    return element.parent == &parent && parent.index_of_child(element) == position;
}

/// Puts `element` at a position that is counted without it.
bool move_to(dom::element& element, dom::element& parent, int position) {
    if (stands_at(element, parent, position))
        return true;
    if (element.parent)
        dom::element::detach(&element);
    return dom::element::insert_child(&parent, std::min(position, parent.last_position() + 1), &element);
}

/// Drag and drop of one element. A clone of it, the ghost, floats under the pointer. The placeholder shows where it
/// would land, and is what lands: the source itself in a move, another clone in a copy.
class drag_driver final : public view::drag_session {
public:
    drag_driver(view::view& view, dom::element& source) : view_(view), source_(&source) {}

    std::string_view name() const override { return "drag-driver"; }
    behavior::control_type control_type() const override { return control_type::none; }
    dom::element* source() const override { return source_; }
    dom::element* dragged_element() const override { return is_running() ? ghost_.get() : nullptr; }
    drag_mode mode() const override { return is_running() && !holds_its_place() ? drag_mode::none : mode_; }

    void element_leaving(dom::element& element) override {
        if (is_running() && (&element == source_.get() || &element == home_parent_.get()))
            abandoned_ = true;
    }

    void start(bool control_held) {
        home_parent_ = placed_in_ = source_->parent;
        if (!home_parent_)
            return;
        home_position_ = home_parent_->index_of_child(*source_);
        draggable_ = source_->computed_style(view_).draggable;
        const bool copies =
            draggable_ == css::drag_mode::only_copy || (draggable_ == css::drag_mode::copy_move && control_held);
        mode_ = copies ? drag_mode::copy : drag_mode::move;

        source_->clear_state(view_, element_state::hover | element_state::active);
        grab_offset_ = view_.grab_point() - source_->position_in_view();
        mark_acceptors();
        if (!make_ghost())
            return end();
        source_->set_state(view_, element_state::drag_source);
        make_placeholder();
        view_.set_capture_element(view_.root_element());
        move_ghost();
    }

    /// The view's loop may end by itself, when the capture is lost or the application quits.
    void on_detached(view::view&, dom::element&) override {
        if (is_running())
            holds_its_place() ? cancel() : abandon();
    }

    bool on_mouse(view::view&, dom::element&, view::mouse_event& event) override {
        if (!is_running() || !holds_its_place() || !(event.command & view::mouse_event::dragging_flag))
            return false;
        const bool is_fresh = !event.handled();
        switch (event.code()) {
        case mouse_code::move:
            if (event.sinking() && is_fresh)
                follow_pointer(event);
            else if (!event.sinking() && event.dragging_mode == drag_mode::none)
                cancel();
            break;
        case mouse_code::up:
            if (!event.sinking())
                is_fresh ? drop(event) : end();
            break;
        case mouse_code::down:
            if (event.sinking() && is_fresh)
                cancel();
            break;
        default: break;
        }
        return false;
    }

    bool on_key(view::view&, dom::element&, view::key_event& event) override {
        const bool down = event.is_sinking(view::key_code::down);
        if (!is_running() || !holds_its_place() || (!down && !event.is_sinking(view::key_code::up)))
            return false;
        if (event.key == VK_ESCAPE && down) {
            cancel();
            return true;
        }
        if (event.key == VK_CONTROL && draggable_ != css::drag_mode::only_copy &&
            draggable_ != css::drag_mode::only_move)
            change_mode(down ? drag_mode::copy : drag_mode::move);
        return false;
    }

private:
    bool is_running() const { return mode_ != drag_mode::none; }

    // Starting.

    void mark_acceptors() {
        view_.root_element()->visit([&](dom::element& candidate) {
            if (!is_dragged(candidate) && candidate.accepts_drop_of(view_, *source_))
                acceptors_.push(&candidate);
            return false;
        });
        for (const auto& acceptor : acceptors_)
            acceptor->set_state(view_, element_state::drop_target);
        if (acceptors_.size() == 1 && source_->is_descendant_of(acceptors_[0], false))
            confine_ = acceptors_[0];
    }

    bool make_ghost() {
        const gfx::point position = source_->position_in_view();
        const gfx::size size = source_->size;
        ghost_ = source_->clone();
        ghost_->set_flag(dom::element_flags::depends_on_siblings);
        ghost_->erase_state(element_state::drag_source);
        ghost_->store_state(state_of(mode_));
        if (!move_to(*ghost_, *home_parent_, INT_MAX))
            return false;
        ghost_->size = size;
        view_.place_fixed_element(*ghost_, position);
        ghost_->relayout_in_place(view_);
        return true;
    }

    void make_placeholder() {
        placeholder_ = mode_ == drag_mode::copy ? source_->clone() : source_;
        if (placeholder_ == source_) {
            placeholder_->set_state(view_, element_state::drop_marker);
        } else {
            placeholder_->erase_state(element_state::drag_source);
            placeholder_->store_state(element_state::drop_marker);
        }
    }

    // Following the pointer.

    void follow_pointer(view::mouse_event& event) {
        if (!ghost_->view())
            return cancel();
        if (!(event.buttons & view::mouse_button::main))
            return drop(event);
        change_target(target_at(view_.last_mouse().point), event);
        if (is_running())
            move_ghost();
    }

    /// Dropping into any of these would make the element its own descendant.
    bool is_dragged(const dom::element& element) const {
        return element.is_descendant_of(source_, true) || (ghost_ && element.is_descendant_of(ghost_, true)) ||
               (placeholder_ && element.is_descendant_of(placeholder_, true));
    }

    dom::element* target_at(gfx::point pointer) const {
        for (dom::element* candidate = view_.element_at_point(pointer); candidate; candidate = candidate->parent) {
            // A selector that names the source's parent stops matching once the source has left it.
            if (!is_dragged(*candidate) &&
                (acceptors_.contains(candidate) || candidate->accepts_drop_of(view_, *source_)))
                return candidate;
        }
        return confine_;
    }

    void change_target(const element_handle& target, view::mouse_event& event) {
        if (target == target_)
            return;
        if (!target)
            ghost_->clear_state(view_, element_state::drop_target);
        else if (!target_)
            ghost_->set_state(view_, element_state::drop_target);

        slots_.forget();
        if (const element_handle left = std::exchange(target_, nullptr)) {
            if (placeholder_->parent)
                place_placeholder(nullptr, 0);
            send(mouse_code::drag_leave, *left, event);
        }
        if (target && is_running()) {
            target_ = target;
            send(mouse_code::drag_enter, *target, event);
        }
    }

    void send(mouse_code code, dom::element& receiver, view::mouse_event& cause) {
        view::mouse_event event = cause;
        event.set_code(code);
        event.target = &receiver;
        view::route_mouse_capture_first(view_, &receiver, event);
        if (event.cursor >= 0)
            cause.cursor = event.cursor;
    }

    gfx::rect ghost_box() const {
        gfx::point position = view_.last_mouse().point - grab_offset_;
        if (confine_) {
            const dom::edges overhang = ghost_->margin.overhang();
            const gfx::rect room = dom::grown(confine_->content_box_in_view(), overhang + overhang);
            position.x = std::max(std::min(position.x, room.right + 1 - ghost_->size.width), room.left);
            position.y = std::max(std::min(position.y, room.bottom + 1 - ghost_->size.height), room.top);
        }
        return {position, ghost_->size};
    }

    void move_ghost() {
        const element_handle ghost = ghost_;
        const gfx::rect box = ghost_box();
        move_placeholder(box);
        view_.place_fixed_element(*ghost, box.origin());
        view_.flush();
    }

    void move_placeholder(const gfx::rect& aim) {
        const element_handle target = target_, placeholder = placeholder_;
        if (!target)
            return;
        if (insert_mode() != css::insert_mode::insert)
            view_.refresh_element_area(*target);
        else if (const auto position = slots_.nearest(view_, *target, *placeholder, aim))
            place_placeholder(target, *position);
    }

    css::insert_mode insert_mode() const { return css::or_default(target_->computed_style(view_).drop); }

    void change_mode(drag_mode mode) {
        if (mode == mode_)
            return;
        withdraw_placeholder();
        placed_in_ = source_->parent;
        ghost_->clear_state(view_, state_of(std::exchange(mode_, mode)));
        ghost_->set_state(view_, state_of(mode_));
        make_placeholder();
        slots_.forget();
        move_ghost();
    }

    // Finishing.

    void drop(view::mouse_event& event) {
        if (!target_ || !target_->view() || !ghost_->view())
            return cancel();
        const css::insert_mode how = insert_mode();
        const element_handle result = how == css::insert_mode::recycle ? ghost_ : placeholder_;
        unmark_acceptors();
        if (!land(how))
            return cancel();
        has_landed_ = true;
        send(mouse_code::drop, *result, event);
        end();
    }

    bool land(css::insert_mode how) {
        const tool::scoped_value own_move(rearranging_, true);
        if (how == css::insert_mode::insert && placeholder_->parent == target_)
            return true;
        if (placeholder_->parent)
            dom::element::detach(placeholder_);
        if (how == css::insert_mode::recycle)
            return true;

        remove_ghost();
        if (!move_to(*placeholder_, *target_, how == css::insert_mode::append ? INT_MAX : 0))
            return false;
        // The old content goes only once the target is known to take the new one.
        if (how == css::insert_mode::replace) {
            dom::element::detach(placeholder_);
            target_->clear_content(&view_);
            move_to(*placeholder_, *target_, 0);
        }
        return true;
    }

    /// Leaves the tree as it was before the drag.
    void withdraw_placeholder() {
        const tool::scoped_value own_move(rearranging_, true);
        placeholder_->clear_state(view_, element_state::drop_marker);
        if (placeholder_ == source_)
            move_to(*source_, *home_parent_, home_position_);
        else if (placeholder_->parent)
            dom::element::detach(placeholder_, true);
    }

    void cancel() {
        if (!has_landed_)
            withdraw_placeholder();
        end();
    }

    /// Moves the placeholder as the drag's own step, or takes it out where `parent` is null.
    void place_placeholder(dom::element* parent, int position) {
        const tool::scoped_value own_move(rearranging_, true);
        placed_in_ = parent;
        if (parent)
            move_to(*placeholder_, *parent, position);
        else
            dom::element::detach(placeholder_);
    }

    /// Whether what the drag moves, and the element that it came from, are still where the drag left them. Code may
    /// take either away by any route while the drag runs, also one that keeps them: the drag then ends without a drop.
    bool holds_its_place() const {
        if (abandoned_ || !stays(home_parent_))
            return false;
        if (rearranging_ || has_landed_)
            return true;
        return placeholder_ == source_ ? source_->parent == placed_in_.get() && (!placed_in_ || stays(source_))
                                       : stays(source_);
    }

    /// Whether the element, or one that holds it, left the view and had its behaviours detached.
    static bool has_left(const dom::element& element) {
        for (const dom::element* node = &element; node; node = node->parent) {
            if (node->has_flag(dom::element_flags::left_view))
                return true;
        }
        return false;
    }

    /// Whether the element is in the tree that the view shows, and none of it has left.
    bool stays(const element_handle& element) const {
        return element && element->view() == &view_ && !has_left(*element);
    }

    /// Ends a drag whose source or home has gone: the drag's own clones go, and a moved source that stands where the
    /// drag put it goes home, or only out of the tree that stays where its home has left the view. A source that code
    /// took elsewhere stays there.
    void abandon() {
        mode_ = drag_mode::none;
        if (target_)
            acceptors_.push(target_);
        for (const auto& acceptor : std::exchange(acceptors_, {})) {
            if (stays(acceptor))
                acceptor->clear_state(view_, element_state::drop_target | element_state::drag_over);
        }
        if (stays(ghost_))
            remove_ghost();
        else if (ghost_ && ghost_->parent)
            dom::element::detach(ghost_, true);
        if (placeholder_ != source_) {
            if (placeholder_ && placeholder_->parent)
                dom::element::detach(placeholder_, true);
        } else if (source_->parent && source_->parent == placed_in_ && placed_in_ != home_parent_) {
            if (!has_left(*home_parent_))
                move_to(*source_, *home_parent_, home_position_);
            else if (stays(source_))
                dom::element::detach(source_, true);
        }
        constexpr element_state marks = element_state::drop_marker | element_state::drag_source | element_state::active;
        if (stays(source_))
            source_->clear_state(view_, marks);
        else
            source_->erase_state(marks);
        view_.set_capture_element(nullptr);
    }

    void unmark_acceptors() {
        if (target_)
            acceptors_.push(target_);
        for (const auto& acceptor : std::exchange(acceptors_, {}))
            acceptor->clear_state(view_, element_state::drop_target | element_state::drag_over);
    }

    void remove_ghost() {
        if (!ghost_ || !ghost_->parent)
            return;
        view_.refresh_element_area(*ghost_);
        if (ghost_->has_state(element_state::popup))
            view_.popup_hidden(*ghost_);
        dom::element::detach(ghost_, true);
    }

    void end() {
        if (std::exchange(mode_, drag_mode::none) == drag_mode::none)
            return;
        unmark_acceptors();
        if (placeholder_)
            placeholder_->clear_state(view_, element_state::drop_marker);
        source_->clear_state(view_, element_state::drag_source | element_state::active);
        remove_ghost();
        for (const element_handle& dropped : {source_, placeholder_}) {
            if (dropped && !dropped->parent)
                dropped->detach_from_view(view_);
        }
        view_.set_capture_element(nullptr);
    }

    // The elements are held until the driver goes, so that a handler may end the drag in the middle of any step.
    view::view& view_;
    element_handle source_, home_parent_, ghost_, placeholder_, target_;
    /// Where the drag itself last put the placeholder; null while it has taken it out.
    element_handle placed_in_;
    /// The only element that accepts the source, when that holds it already: the ghost cannot leave it.
    element_handle confine_;
    dom::element_list acceptors_;
    drop_slots slots_;
    int home_position_ = 0;
    gfx::point grab_offset_;
    css::drag_mode draggable_ = css::drag_mode::unset;
    drag_mode mode_ = drag_mode::none;
    bool has_landed_ = false;
    /// Set once the source or its home has left the view (`element_leaving`).
    bool abandoned_ = false;
    /// Set while the drag moves the placeholder itself.
    bool rearranging_ = false;
};

} // namespace

tool::handle<view::drag_session> start_drag_driver(view::view& view, dom::element& source,
                                                   const view::mouse_event& event) {
    const auto driver = tool::make_handle<drag_driver>(view, source);
    driver->start(event.key_state & view::key_modifier::control);
    return driver;
}

} // namespace behavior
