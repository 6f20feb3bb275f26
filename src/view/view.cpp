// The life of a view, the layout of its document, and what it repaints.

#include "view/view.h"

#include "gfx/graphics.h"
#include "gfx/theme/theme_renderer.h"
#include "view/net/request_pool.h"

namespace view {
namespace {

dom::style_handle make_default_style(bool right_to_left) {
    constexpr int ten_points = 10000;
    const auto style = tool::make_handle<dom::style>();
    style->font_family = "Verdana";
    style->font_size = css::length::pt(ten_points);
    style->color = css::rgb(0, 0, 0);
    if (right_to_left)
        style->direction = css::direction::rtl;
    return style;
}

} // namespace

// ---- Life ----

view::view(bool right_to_left)
    : default_style_(make_default_style(right_to_left)), media_("screen"), right_to_left_(right_to_left),
      thread_(GetCurrentThreadId()) {}

view::~view() {
    // Handlers that are told of the end may hold the view for a moment, which must not destroy it again.
    add_ref();
    posted_events_.clear();
    close();
}

void view::close() {
    deliver_posted_events();
    updates.clear();
    stop_all_animations();
    kill_all_timers();
    stop_request_pool();
    detach_all_window_handlers();
    release_input_elements();
    popups.clear();
    release_document();

    // What the leaving elements asked for has nobody to serve it.
    stop_request_pool();
    posted_events_.clear();
    updates.clear();
}

void view::release_input_elements() {
    hover_ = capture_ = focus_ = last_focus_ = keys_left_ = event_root_ = pressed_ = last_press_ = nullptr;
    causes.reset(cause_records::cause::pointer_move);
    causes.reset(cause_records::cause::hover_place);
}

tool::handle<document> view::take_document() {
    if (document_) {
        document_->owner_view = nullptr;
        // Its elements are no longer in this view: what was found of them here holds no more.
        cause_records::changed();
    }
    return std::exchange(document_, nullptr);
}

void view::release_document() {
    // The behaviours still find their view while they are detached.
    departed.settle(*this, true);
    if (const tool::handle<document> leaving = document_) {
        leaving->detach_from_view(*this);
        take_document();
    }
    causes.clear();
}

void view::adopt_document(view& other) {
    const tool::handle<document> adopted = other.take_document();
    release_document();
    document_ = adopted;
    if (adopted) {
        adopted->owner_view = this;
        adopted->reset_style_deep();
    }
}

void view::set_media(std::string_view media) {
    media_ = media;
}

void view::document_complete(document& complete) {
    post_element_event(complete, behavior::event_code::document_complete);
}

// ---- Layout ----

void view::lay_out_document() {
    const tool::handle<document> root = document_;
    if (size_.height == 0) {
        root->layout_root(*this, size_);
        return;
    }
    root->size = size_;
    root->reset_layout_sizes();
    root->fit_to_view(*this);
}

void view::set_size(gfx::size size) {
    size_ = size;
    if (layout_passes != 0 || !document_)
        return;
    {
        const layout_guard pass(*this);
        lay_out_document();
    }
    fit_window_scroll_bars();
    layout_changed();
    refresh_all();
}

void view::measure_document() {
    if (!document_)
        return;
    {
        const layout_guard pass(*this);
        document_->used_width(*this, size_);
        lay_out_document();
    }
    fit_window_scroll_bars();
}

void view::fit_window_scroll_bars() {
    // The bars take their room as soon as the document is laid out: fitted while it is painted, they would lay it out
    // again and have it painted once more.
    if (const tool::handle<document> root = document_; root && root->own_window())
        root->update_scrollbars(*this);
}

void view::relayout() {
    measure_document();
    refresh_all();
    layout_changed();
}

void view::finish_updates() {
    if (!document_ || layout_passes != 0)
        return;
    if (document_->is_style_unresolved() || document_->needs_measure() ||
        document_->last_layout.width != document_->size.width)
        relayout();
}

int view::min_width() {
    if (!document_)
        return 0;
    const int content = std::max(document_->min_intrinsic_width(*this), document_->declared_min_width(*this));
    return content + document_->outer_edges().horizontal();
}

int view::min_height() {
    if (!document_)
        return 0;
    const int content = std::max(document_->intrinsic_height_laid_out(*this), document_->declared_min_height(*this));
    return content + document_->outer_edges().vertical();
}

int view::min_height_at(int width) {
    if (!document_ || width <= 0 || width == size_.width || layout_passes != 0)
        return min_height();
    int height = 0;
    {
        // A document that has a window takes its width from that.
        const tool::handle<document> root = document_;
        const layout_guard pass(*this);
        const HWND window = root->own_window();
        behavior::scrollbar_pair bars = std::exchange(root->scrollbars, {});
        root->set_own_window(nullptr);
        root->layout_root(*this, {width, 0});
        height = min_height();
        root->scrollbars = std::move(bars);
        root->set_own_window(window);
    }
    relayout();
    return height;
}

void view::layout_changed() {
    if (document_ && (has_popups() || has_child_windows()))
        update_child_windows(*document_);
}

void view::update_child_windows(dom::element& root) {
    if (root.own_window())
        place_child_windows(root, windowed_descendants(root));
}

dom::element* view::element_of_window(HWND window) {
    dom::element* owner = nullptr;
    if (document_ && window) {
        document_->visit_positions(*this, [&](dom::element& element) {
            owner = element.own_window() == window ? &element : nullptr;
            return owner != nullptr;
        });
    }
    return owner;
}

// ---- Updates ----

void view::flush(dom::element*) {
    const tool::handle<view> self = this;
    const tool::eval::script_pass pass;
    const bool leave_posted = tick_leaves_posted_events();
    // While the window's drains rest, what workers finished waits for the next drain, not for a timer's tick, which
    // would pay for it instead.
    const bool leave_finished = tick_began_ != 0 && timer_clock() < drain_rest_until_;
    if (!leave_posted && !leave_finished) {
        drain_queues();
    } else {
        // What others posted would make every tick pay for it: it waits for the wake, which the queue has asked for.
        if (leave_posted &&
            posted_events_.first_serial() != std::exchange(left_waiting_, posted_events_.first_serial()))
            left_waiting_since_ = timer_clock();
        wake();
        const update_scope scope(*this);
        if (!leave_posted)
            deliver_posted_events();
        if (!leave_finished)
            deliver_finished_requests();
    }
    updates.flush(*this);
}

bool view::tick_leaves_posted_events() const {
    // A host's message loop may throw the wake message away: what a drain should have taken by now goes in a tick.
    constexpr std::uint64_t longest_wait = 250;
    return tick_began_ != 0 && !posted_events_.empty() && posted_events_.first_serial() < tick_began_ &&
           (posted_events_.first_serial() != left_waiting_ || timer_clock() - left_waiting_since_ < longest_wait);
}

void view::drain_queues() {
    const update_scope scope(*this);
    deliver_posted_events();
    deliver_finished_requests();
}

void view::element_changed(dom::element& element, layout_change layout, style_change style) {
    const tool::handle<dom::element> held = &element;
    refresh_element_area(element);

    dom::element* const first_child = element.child_at(0);
    if (style == style_change::first_child && first_child) {
        element.drop_style(false);
        first_child->drop_style(true);
    } else if (style == style_change::first_child ||
               (style == style_change::subtree && layout != layout_change::full)) {
        element.drop_style(true);
    }

    if (layout == layout_change::none)
        return;
    if (layout == layout_change::in_place)
        refresh_element_area(element);
    if (layout == layout_change::full || !element.relayout_in_place(*this))
        element.update_layout(*this, false);
    if (element.computed_style(*this).is_positioned())
        element.place_positioned(*this);
    refresh_element_area(element);
    layout_changed();
}

bool view::delete_element(dom::element* element) {
    if (!element)
        return false;
    const tool::handle<dom::element> held = element;
    element->detach_from_view(*this);
    const tool::handle<dom::element> parent = element->parent;
    if (parent && parent->child_list_remove(*element))
        updates.schedule(*this, parent, true);
    return true;
}

update_scope::update_scope(view& view, bool suppress_rehover) : view_(&view), suppress_rehover_(suppress_rehover) {
    ++view.updates.nesting;
}

update_scope::~update_scope() noexcept(false) {
    if (--view_->updates.nesting > 0 || std::uncaught_exceptions() > 0)
        return;
    view_->departed.settle(*view_);
    view_->updates.flush(*view_);
    if (suppress_rehover_ || view_->dragged_element())
        return;
    view_->rehover();
    view_->updates.flush(*view_);
}

// ---- Repainting ----

void view::refresh_element_area(dom::element& element) {
    dom::element* box = &element;
    while (box->parent && box->is_inline() && !box->computed_style(*this).is_positioned())
        box = box->parent;
    refresh_element_rect(*box, box->repaint_box());
    box->refresh_positioned_descendants(*this);
}

void view::refresh_element_rect(dom::element& element, const gfx::rect& area) {
    dom::element* windowed = &element;
    while (!windowed->own_window() && windowed->parent)
        windowed = windowed->parent;
    gfx::point offset = element.position_in_view() - windowed->position_in_view();
    if (windowed->is_out_of_flow())
        offset += windowed->content_inset();
    invalidate_rect(area + offset);
}

void view::refresh_all() {
    if (size_.width != 0 && size_.height != 0)
        invalidate_rect(gfx::rect(size_));
}

// ---- The screen ----

gfx::graphics& view::measure_graphics() {
    if (!measure_graphics_)
        measure_graphics_ = std::make_unique<gfx::graphics>();
    return *measure_graphics_;
}

gfx::rect view::screen_rect() {
    return gfx::rect(gfx::size{screen_width(), screen_height()});
}

int view::vertical_scroll_bar_width() {
    return gfx::theme_renderer::instance()->vscrollbar_width();
}

int view::horizontal_scroll_bar_height() {
    return gfx::theme_renderer::instance()->hscrollbar_height();
}

} // namespace view
