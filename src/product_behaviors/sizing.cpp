/*
 * Turns mouse events into moves, sizes and scroll positions. The gripper hands the drag over to
 * the engine through the event's parameters, while the sizer and the splitter run their own: a
 * press stores the starting point and captures the mouse, moves write "width" or "height", and the
 * release gives the capture back. The scroller keeps no state and works from the pointer's
 * position alone.
 */
#include "product_behaviors/sizing.h"

#include "product_behaviors/attribute_or_style.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/script_values.h"

#include <algorithm>
#include <string>

namespace product {
namespace {

constexpr std::uint32_t sinking_down = api::mouse_code::down | api::event_flag::sinking;
constexpr std::uint32_t sinking_move = api::mouse_code::move | api::event_flag::sinking;
constexpr std::uint32_t sinking_up = api::mouse_code::up | api::event_flag::sinking;

/// Whether a drag that began on the element goes on: its view still has the mouse, and a move still has the left
/// button down, which a release that went elsewhere would have ended.
bool drag_goes_on(const element& owner, const api::mouse_params& params) {
    const bool released = params.command == sinking_move && !(params.buttons & api::mouse_button::left);
    return !released && GetCapture() == owner.window();
}

} // namespace

bool behavior_gripper::unpack_mouse(element_handle handle, api::mouse_params& params) {
    if (params.command != api::mouse_code::down || params.buttons != api::mouse_button::left)
        return false;
    // Names the parent as the element to drag; the handler itself moves nothing.
    params.dragging = element(handle).parent().handle();
    params.drag_mode = 1;
    return true;
}

// A sizer remembers its drag in members, so sharing one instance would mix up the drags of
// different elements.
std::shared_ptr<custom_behavior> sizer_entry::instance_for(element_handle) {
    return std::make_shared<behavior_sizer>();
}

bool behavior_sizer::unpack_mouse(element_handle handle, api::mouse_params& params) {
    const element owner(handle);
    // Ends a stale drag before the event is read, so that the same event can still begin a new one
    // if it is a press.
    if (tracking_ && !drag_goes_on(owner, params))
        tracking_ = false;
    if (!tracking_) {
        if (params.command != sinking_down || params.buttons != api::mouse_button::left || !params.is_on_icon)
            return false;
        tracking_ = true;
        const RECT box = owner.location(api::location_area::content_box | api::location_origin::self);
        // Stores how far the pointer is from the right and bottom edges, so the size does not jump
        // on the first move. With the right edge at 200 and a press at 195, `dx_` is 5, and a move
        // to 245 gives a width of 250.
        dx_ = box.right - params.position.x;
        dy_ = box.bottom - params.position.y;
        api::element_capture_mouse(handle);
        return true;
    }
    if (params.command == sinking_move) {
        // Stops at zero when the pointer passes the left or top edge.
        const int width = std::max(0, static_cast<int>(params.position.x) + dx_);
        const int height = std::max(0, static_cast<int>(params.position.y) + dy_);
        const std::wstring resize = attribute_or_style(owner, "-resize");
        // Each direction is ruled out by the opposite word, so any other value, or none, resizes
        // both ways.
        if (resize != L"vertical")
            owner.set_style_attribute("width", std::to_wstring(width).c_str());
        if (resize != L"horizontal")
            owner.set_style_attribute("height", std::to_wstring(height).c_str());
        return true;
    }
    if (params.command == sinking_up) {
        ReleaseCapture();
        tracking_ = false;
        return true;
    }
    return false;
}

bool behavior_splitter::on_mouse(element_handle handle, element_handle, std::uint32_t command, POINT position,
                                 std::uint32_t buttons, std::uint32_t) {
    if (buttons != api::mouse_button::left)
        return false;
    if (command == api::mouse_code::up) {
        ReleaseCapture();
        pressed_ = nullptr;
        return true;
    }
    if (command != api::mouse_code::move && command != api::mouse_code::down)
        return false;
    const element bar(handle), parent = bar.parent();
    const element before = previous_sibling(bar), after = next_sibling(bar);
    if (!before || !after)
        return false;
    // The parent's flow decides the axis: pointer coordinate, extents and style property all
    // follow from it.
    const bool horizontal = parent.style_attribute("flow") == L"horizontal";
    const auto extent = [horizontal](const RECT& box) {
        return horizontal ? box.right - box.left : box.bottom - box.top;
    };
    const char* const property = horizontal ? "width" : "height";
    const int pointer = horizontal ? position.x : position.y;
    constexpr std::uint32_t view_content = api::location_area::content_box | api::location_origin::view;

    // In a parent of 400, a pane of 150 before the bar is below 200 and gets the pixel size; at
    // 200 or more the pane after the bar does. This is decided anew on each move, so the roles can
    // change during a drag.
    const bool sizes_before = extent(before.location(view_content)) < extent(parent.location(view_content)) / 2;
    const element& sized = sizes_before ? before : after;
    if (command == api::mouse_code::down) {
        pressed_ = handle;
        pressed_at_ = pointer;
        api::element_capture_mouse(handle);
        return true;
    }
    // Moves without a press on this same bar are taken but change nothing.
    if (pressed_ != handle || pointer == pressed_at_)
        return true;
    const int moved = pointer - pressed_at_;
    // The current size is read afresh while `pressed_at_` stays fixed, which relies on the
    // position being counted from the bar as it moves along. Dragging by 30 turns 150 into 180 for
    // the pane before, and into 120 for the pane after.
    const int size = extent(sized.location(view_content)) + (sizes_before ? moved : -moved);
    // A move that would make the size negative leaves both panes as they are.
    if (size >= 0) {
        // The other pane takes one share: all the room that the sized pane and the bar leave, and no more.
        const std::wstring pixels = format_wide(L"%dpx", size);
        before.set_style_attribute(property, sizes_before ? pixels.c_str() : L"*");
        after.set_style_attribute(property, sizes_before ? L"*" : pixels.c_str());
    }
    parent.update(true);
    return true;
}

bool behavior_scroller::on_mouse(element_handle handle, element_handle, std::uint32_t command, POINT position,
                                 std::uint32_t buttons, std::uint32_t) {
    // Held buttons rule out scrolling, so drags do not move the content.
    if (command != sinking_move || buttons != 0)
        return false;
    POINT scrolled{};
    RECT view{};
    SIZE content{};
    if (api::element_get_scroll_info(handle, &scrolled, &view, &content) != api::ok)
        return false;
    const int height = view.bottom - view.top;
    const bool inside =
        position.x >= view.left && position.x <= view.right && position.y >= view.top && position.y <= view.bottom;
    // Content that fits needs no scrolling, and the test on the height also guards the division
    // below.
    if (inside && height > 0 && height < content.cy) {
        // Maps the view's height onto the scrollable rest: with a view of 200 and content of 1000,
        // a pointer at 50 gives 800 * 50 / 200 = 200, and at 200 gives 800. The wide type keeps
        // the product from overflowing.
        const int wanted = static_cast<int>(static_cast<long long>(content.cy - height) * position.y / height);
        if (wanted != scrolled.y)
            api::element_set_scroll_pos(handle, POINT{scrolled.x, wanted}, false);
    }
    // The move is never claimed, so the elements below still receive it.
    return false;
}

} // namespace product
