/*
 * Lays out the panes of a set from its "cols" or "rows" list and moves their borders while the
 * user drags. Attaching writes the listed sizes into the panes' inline styles. Size and mouse
 * events then each build a short-lived pane_row, which measures the panes along the flow and
 * rewrites those same styles. Between events only the pressed splitter, the drag position and the
 * last room are kept, so a drag needs the press that sets the first two.
 */
#include "builtin_behaviors/frames/frame_set.h"

#include "builtin_behaviors/frames/frame.h"
#include "view/view.h"

namespace behavior {
namespace {

using view::mouse_code;

constexpr int no_pane = -1;

// Null children and HRs are left out, so a pane's number counts panes alone and differs from its
// place among the children.
dom::element_list panes_of(const dom::element& set) {
    dom::element_list panes = set.children;
    panes.remove_if([](const auto& child) { return !child || child->tag == html::tag::hr; });
    return panes;
}

void set_pane_size(dom::element& pane, bool is_column, const css::length& size) {
    dom::style& declared = pane.ensure_inline_style();
    (is_column ? declared.width : declared.height) = size;
    pane.drop_style(false);
}

// The set itself as target means the bare gap between panes. Otherwise the climb stops at the
// direct child that holds the target, and a null target or one from outside the set ends as null
// and gives false.
bool is_on_splitter(const dom::element& set, const dom::element* target) {
    if (target == &set)
        return true;
    while (target && target->parent != &set)
        target = target->parent;
    return target && target->tag == html::tag::hr;
}

} // namespace

/// The panes of a set, measured along its flow.
class frame_set::pane_row {
public:
    // In a horizontal right-to-left set the coordinates are negated. Panes at x 200, 100 and 0
    // then lie at -200, -100 and 0, which grows with the pane number as pane_before() needs.
    pane_row(view::view& view, dom::element& set)
        : view_(view), set_(set), panes_(panes_of(set)),
          are_columns_(set.computed_style(view).flow == css::flow::horizontal),
          sense_(are_columns_ && set.computed_style(view).is_rtl() ? -1 : 1) {}

    bool are_columns() const { return are_columns_; }
    int count() const { return panes_.size(); }
    int room() const { return extent_of(set_); }
    int size_of(int pane) const { return extent_of(*panes_[pane]); }
    int least_room() const { return are_columns_ ? set_.intrinsic_size().width : set_.intrinsic_size().height; }

    int least_size_of(int pane) const {
        return are_columns_ ? panes_[pane]->width_floor(view_, false) : panes_[pane]->height_floor(view_, false);
    }

    /// The coordinate of a point, which grows from the first pane to the last.
    int along(gfx::point point) const { return sense_ * (are_columns_ ? point.x : point.y); }

    /// The pane before the splitter at a coordinate.
    int pane_before(int pointer) const {
        // The pointer is known to be on a splitter, so the first pane that starts beyond it is the
        // one after that splitter. With panes at 0, 105 and 210, a pointer at 207 gives pane 1.
        for (int pane = 0; pane + 1 < count(); ++pane) {
            if (pointer < along(panes_[pane + 1]->position))
                return pane;
        }
        return no_pane;
    }

    /// The one that takes up a change: the largest of those that can shrink.
    int flexible_pane() const {
        // A pane at its floor is passed over, and of equals the first wins. Sizes 200, 300, 300
        // with floors 50, 300, 100 give pane 2. When no pane can shrink the result is no_pane,
        // which callers must check.
        int found = no_pane;
        for (int pane = 0; pane < count(); ++pane) {
            if (size_of(pane) > std::max(least_size_of(pane), found == no_pane ? 0 : size_of(found)))
                found = pane;
        }
        return found;
    }

    /// Fixes every pane but the flexible one at the size that it has, or that it is given here.
    void freeze(int flexible, int resized = no_pane, int new_size = 0) {
        // The flexible pane gets a share instead of pixels, even if it is also the resized one;
        // drag_to() picks the two so that they differ.
        for (int pane = 0; pane < count(); ++pane) {
            const css::length fixed = css::length::px(pane == resized ? new_size : size_of(pane));
            set_pane_size(*panes_[pane], are_columns_, pane == flexible ? css::length::share() : fixed);
        }
    }

private:
    int extent_of(const dom::element& box) const { return are_columns_ ? box.size.width : box.size.height; }

    view::view& view_;
    dom::element& set_;
    const dom::element_list panes_;
    const bool are_columns_;
    const int sense_;
};

void frame_set::on_attached(view::view&, dom::element& element) {
    const tool::string columns = element.attributes.get_narrow(html::attr::cols);
    // "cols" wins when both lists are there, and it also decides the flow.
    const tool::string sizes = columns.empty() ? element.attributes.get_narrow(html::attr::rows) : columns;
    if (!can_hold_frames(element) || sizes.empty())
        return;
    element.ensure_inline_style().flow = columns.empty() ? css::flow::vertical : css::flow::horizontal;
    element.drop_style(false);

    const dom::element_list panes = panes_of(element);
    const tool::string_array items = sizes.split(',');
    // Surplus panes keep their own size and surplus items are ignored.
    for (int i = 0; i < std::min(panes.size(), items.size()); ++i) {
        css::length size;
        css::parse_length(size, tool::trim(items[i].view()));
        // Percentages become shares, so "30%,70%" splits the room 30 to 70.
        set_pane_size(*panes[i], !columns.empty(), size.is_percent() ? css::length::share(size.percentage()) : size);
    }
}

void frame_set::on_size(view::view& view, dom::element& element) {
    pane_row panes(view, element);
    // The room is recorded even when nothing else happens, since the next call compares with it.
    // Going from 300 to 400 leaves the styles alone, and going from 400 to 300 freezes all panes
    // but the flexible one, which then takes the whole loss.
    const int before = std::exchange(last_size_, panes.room());
    if (panes.room() > before || (panes.room() == before && panes.are_columns()))
        return;
    if (const int flexible = panes.flexible_pane(); flexible != no_pane)
        panes.freeze(flexible);
}

bool frame_set::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    // This comes before the checks below, so that a release gives the capture back wherever the
    // pointer is.
    if (event.is(mouse_code::up))
        view.set_capture_element(nullptr);
    const bool is_held = event.buttons == view::mouse_button::main;
    const bool is_press = event.is(mouse_code::down) && is_held;
    if ((!is_press && !event.is(mouse_code::move)) || !is_on_splitter(element, event.target))
        return false;
    pane_row panes(view, element);
    if (panes.count() < 2)
        return false;

    // A mere hover gets this far too, so the cursor shows the splitter before it is pressed.
    event.cursor = static_cast<int>(panes.are_columns() ? css::cursor::e_resize : css::cursor::n_resize);
    const int pointer = panes.along(event.position);
    if (is_press) {
        if (const int pane = panes.pane_before(pointer); pane != no_pane)
            active_splitter_ = pane;
        drag_position_ = pointer;
        view.set_strict_capture(&element);
    } else if (is_held && drag_to(panes, pointer)) {
        element.reset_style(view, true);
    }
    return true;
}

bool frame_set::drag_to(pane_row& panes, int pointer) {
    const int before = active_splitter_, after = before + 1;
    const int flexible = panes.flexible_pane();
    if (before == no_pane || after >= panes.count() || flexible == no_pane)
        return false;

    // One neighbour of the splitter is resized, and the flexible pane makes up for it.
    const bool is_last_of_several = before > 0 && after == panes.count() - 1;
    // The resized pane must not be the flexible one, or nothing would make up for the change.
    // Normally it is the pane before the splitter. At the last splitter of three panes it is pane
    // 2, unless that is flexible, and then pane 1.
    const bool resizes_after = is_last_of_several ? flexible != after : flexible == before;
    const int resized = resizes_after ? after : before;
    const int sense = resizes_after ? -1 : 1;

    int growth = sense * (pointer - drag_position_);
    // When the set is already below its least room this limit is negative and turns growth into
    // shrinking, so the floor of the pane has to be applied afterwards.
    if (growth > 0)
        growth = std::min(growth, panes.room() - panes.least_room());
    if (growth < 0)
        growth = std::max(growth, panes.least_size_of(resized) - panes.size_of(resized));
    const int new_size = panes.size_of(resized) + growth;
    if (new_size < 0)
        return false;
    // Only the part that was carried out counts. If the pane after the splitter is 100 wide with a
    // floor of 80, a pointer going from 200 to 230 shrinks it by 20 and leaves the position at
    // 220. The pane grows again only once the pointer is back before 220.
    drag_position_ += sense * growth;
    panes.freeze(flexible, resized, new_size);
    return true;
}

} // namespace behavior
