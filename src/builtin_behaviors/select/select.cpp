/*
 * Turns the input, scrolling, size queries and value access of a list element into work on its
 * options. The class adds no fields of its own: calls that concern the selection build an
 * option_list over the element, which keeps everything in the state bits of the items. A mouse
 * event is first resolved to the item under the pointer and then given to a short-lived
 * item_mouse, whose press logic also serves dragging. Scrolling measures the displayed rows at the
 * moment of the request, while the size methods rely on row counts and a sample row height.
 */
#include "builtin_behaviors/select/select.h"

#include "builtin_behaviors/select/option_list.h"
#include "dom/block.h"
#include "view/view.h"

#include <algorithm>

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;
using view::scroll_code;

/// Of a list without options.
constexpr int default_row_height = 14;

/// Where a drop-down keeps its list: after its caption and its button.
constexpr int dropdown_list_index = 2;

/// Scrolls toward a pointer that is held outside the list.
void scroll_toward(view::view& view, dom::element& list, gfx::point point) {
    const auto step = [&](scroll_code code, bool vertical) {
        view::scroll_event event(code, &list, vertical);
        list.on_scroll_request(view, event);
    };
    if (point.y < 0)
        step(scroll_code::step_back, true);
    else if (point.y >= list.height())
        step(scroll_code::step_forward, true);
    else if (point.x < 0)
        step(scroll_code::step_back, false);
    if (point.x >= list.width())
        step(scroll_code::step_forward, false);
}

/// One mouse event over an item of a list.
class item_mouse {
public:
    item_mouse(view::view& view, dom::element& list, dom::element& item, view::mouse_event& event)
        : view_(view), list_(list), options_(&view, list), item_(&item), event_(event) {}

    bool handle() {
        // The test for a control comes first because it also sets the pointing hand, which has to
        // appear while no button is down. Dragging across a glyph or a check image does nothing
        // more, so it cannot open groups or flip checks on the way.
        if (event_.is(mouse_code::move))
            return !is_on_control() && is_main_button() && drag_over();
        if (event_.is(mouse_code::down))
            return press();
        if (event_.is(mouse_code::up))
            return release();
        if (event_.is(mouse_code::double_click) && is_main_button())
            return double_click();
        return event_.is(mouse_code::drop) && drop();
    }

private:
    bool is_main_button() const { return event_.buttons == view::mouse_button::main; }
    bool has_checks() const { return options_.kind() == selection_kind::checks; }
    void post(event_code code) const { options_.post(*item_, code, input_device::mouse); }

    /// A hit on an image also shows the pointing hand.
    bool hits(bool (*is_on_image)(view::view&, dom::element&, gfx::point)) {
        const bool is_hit = is_on_image(view_, *item_, event_.document_position);
        if (is_hit)
            event_.cursor = static_cast<int>(css::cursor::pointer);
        return is_hit;
    }

    // Check images count only in a list with checks; the glyph of a group counts in every kind.
    bool is_on_control() { return hits(is_on_glyph) || (has_checks() && hits(is_on_check_image)); }

    /// A hand that trembles during a Ctrl+click must not toggle the item back.
    bool drag_over() {
        const bool toggles = !has_checks() && options_.mode_for(event_.key_state) == selection_mode::toggle;
        // Toggling makes the item current, so further moves over the same item stop here. The next
        // item is not current yet and gets toggled once as the pointer enters it. In the other
        // modes each move simply repeats the press.
        return (toggles && item_->has_state(element_state::current)) || press();
    }

    bool press() {
        // With the capture, moves and the release still reach the list when the pointer has left
        // it. The release gives it up again.
        if (is_main_button())
            view_.set_capture_element(&list_);

        if (has_checks()) {
            // Only a main press on the image flips the check. A press elsewhere on the item just
            // moves the cursor to it.
            if (is_main_button() && hits(is_on_check_image))
                options_.flip_check(*item_);
            select(selection_mode::cursor);
        } else if (hits(is_on_glyph)) {
            if (is_main_button()) {
                select(selection_mode::single, true);
                // Sent after the selection event that select posts, once the group has opened or
                // closed.
                post(event_code::content_changed);
            }
        } else if (options_.kind() == selection_kind::single || is_main_button() ||
                   (event_.buttons == view::mouse_button::right && !item_->has_state(element_state::checked))) {
            // In a list that allows several selected items, a right press on a checked item does
            // not come here, so the selection stays as it is. On an unchecked item it selects like
            // a main press.
            select(options_.mode_for(event_.key_state));
        }
        // Presses of other buttons may have changed the selection, but are still reported as
        // unhandled.
        return is_main_button();
    }

    void select(selection_mode mode, bool toggle_open = false) {
        options_.select_item(*item_, mode, toggle_open);
        post(event_code::selection_changed);
    }

    bool release() {
        view_.set_capture_element(nullptr);
        // Called for the pointing hand alone; the answer is not needed.
        hits(is_on_glyph);
        return is_main_button();
    }

    bool double_click() {
        hits(is_on_glyph);
        if (has_checks()) {
            options_.flip_check(*item_);
            options_.select_item(*item_, selection_mode::cursor);
        } else {
            // A double click on any part of a group asks for it to open or close, not just one on
            // its glyph.
            options_.select_item(*item_, options_.mode_for(event_.key_state), is_option_group(*item_));
        }
        return true;
    }

    bool drop() {
        // Opens the group around the item that was dropped on, so that its contents can be seen.
        if (dom::element* const group = options_.enclosing_group(*item_))
            options_.set_item_state(*group, element_state::expanded);
        post(event_code::selection_changed);
        return true;
    }

    view::view& view_;
    dom::element& list_;
    option_list options_;
    const tool::handle<dom::element> item_;
    view::mouse_event& event_;
};

bool is_row(dom::element& element) {
    // Text blocks that are not options, such as headings between them, also count as rows. Inline
    // ones do not, as they share a line with others.
    return is_option(element) || (element.is_text_block() && !element.is_inline());
}

/// How far a step or a page scrolls, so that it ends at the edge of a row. The rows count from the top of the page.
int scroll_distance(scroll_code code, const std::vector<gfx::span>& rows, int page) {
    if (rows.empty())
        return 0;
    // The last pixel of a span belongs to the row, so a row at 80 to 99 is whole in a page of 100.
    const auto is_whole = [page](gfx::span row) { return row.first >= 0 && row.last < page; };
    const auto or_last = [&](auto row) { return row == rows.end() ? rows.back() : *row; };
    const auto first_whole = std::ranges::find_if(rows, is_whole);
    switch (code) {
    // With rows of 20 scrolled by 10, the first whole row is at 10 to 29, and the distance is 30:
    // that row leaves and the next one comes to the top.
    case scroll_code::step_forward: return or_last(first_whole).last + 1;
    // The row before the first whole one is either cut by the top edge or just above it. For a row
    // at -10 to 9 the distance is -10, which uncovers it completely. At the first row there is
    // none before it, and its own top is used.
    case scroll_code::step_back: return (first_whole == rows.begin() ? first_whole : first_whole - 1)->first;
    case scroll_code::page_forward: {
        const auto first_cut = std::find_if_not(first_whole, rows.end(), is_whole);
        return or_last(first_cut == rows.end() ? first_cut : first_cut + 1).first;
    }
    default: {
        // Goes back by one page at most, and never to the middle of a row: with a page of 100 and
        // tops at -110 and -90, the distance is -90.
        const auto top = std::ranges::find_if(rows, [page](gfx::span row) { return row.first >= -page; });
        return top == rows.end() ? 0 : top->first;
    }
    }
}

int row_height(dom::element& list) {
    const auto has_height = [](dom::element& node) { return node.height() != 0 && is_selectable_option(node); };
    if (const dom::element* const row = find_item(list, has_height))
        return row->height();
    // Options that have no height yet give 0, and only a list without selectable options gets the
    // default. Callers that divide by the result must guard against 0.
    return find_item(list, is_selectable_option) ? 0 : default_row_height;
}

bool belongs_to_dropdown(const dom::element& list) {
    return list.parent && list.index == dropdown_list_index &&
           tool::same_ignoring_case(list.parent->attributes.get(html::attr::type).view(), "select-dropdown");
}

} // namespace

void select::on_attached(view::view& view, dom::element& list) {
    option_list(&view, list).read_initial_states();
}

bool select::on_focus(view::view& view, dom::element& list, view::focus_event& event) {
    option_list options(&view, list);
    // current_item falls back to the first item, so a list with items shows a cursor as soon as it
    // has the focus.
    if (dom::element* const item = event.is(view::focus_code::got) ? options.current_item() : nullptr)
        options.set_item_state(*item, element_state::current);
    return false;
}

bool select::on_key(view::view& view, dom::element& list, view::key_event& event) {
    option_list options(&view, list);
    if (event.is(view::key_code::down))
        return options.move_by_key(event.key, (event.key_state & view::key_modifier::shift) != 0);
    // Characters typed with a modifier key down are left to others.
    if (event.is(view::key_code::character) && event.key_state == 0)
        return options.type_ahead(static_cast<wchar_t>(event.key));
    // Space acts on release, and only in a list with checks. It then counts as handled even if
    // there is no item to toggle.
    if (!event.is(view::key_code::up) || event.key != VK_SPACE || options.kind() != selection_kind::checks)
        return false;

    if (const tool::handle<dom::element> item = options.current_item())
        options.toggle_item(*item);
    return true;
}

bool select::on_mouse(view::view& view, dom::element& list, view::mouse_event& event) {
    if (event.sinking() || event.handled())
        return false;
    dom::element* const item = option_item_at(list, event.target);
    // Ticks scroll when the pointer is over no item or the main button is held. Inside the list's
    // bounds scroll_toward does nothing, but the tick is still consumed.
    if (event.is(mouse_code::hold_tick) && (!item || event.buttons == view::mouse_button::main)) {
        scroll_toward(view, list, event.position);
        return true;
    }
    return item && item_mouse(view, list, *item, event).handle();
}

bool select::on_scroll(view::view& view, dom::element& list, view::scroll_event& event) {
    const scroll_code code = event.code();
    // The range check relies on the step and page codes being neighbours in their enumeration. It
    // also leaves page_back as the only code for the default case of scroll_distance.
    if (!event.vertical || !event.is(code) || code < scroll_code::step_forward || code > scroll_code::page_back)
        return false;

    const option_list options(&view, list);
    std::vector<gfx::span> rows;
    // The boxes are measured from the list as it is scrolled now, so the distance found from them
    // is added to the present position.
    for (const auto& row : collect_items(list, is_row, is_displayed))
        rows.push_back(options.box_of(*row).rows());

    const int range = list.content_extent(view).height() - list.scrollbar_client_rect(view).height();
    gfx::point position = list.scroll_position();
    // Stops at the end of the content: from 40, a distance of 20 with a range of 50 leads to 50.
    // Content shorter than the list has a negative range, which counts as 0.
    position.y = std::min(position.y + scroll_distance(code, rows, list.height()), std::max(range, 0));
    view.scroll_element_to(position, list, dom::scroll_mode::smooth, true);
    return true;
}

bool select::intrinsic_height(view::view& view, dom::element& list, int& pixels) {
    const int rows = list.attributes.get_int(html::attr::size, list.child_count());
    if (rows <= 0)
        return false;

    if (list.has_flag(dom::element_flags::popup_positioned)) {
        // A popup takes at most half the screen, rounded down to whole rows: with 1080 pixels and
        // rows of 25 that is 525. The lower bound of 1 prevents a division by zero when the rows
        // have no height.
        const int row = std::max(row_height(list), 1);
        pixels = std::min(list.intrinsic_size().height, view.screen_height() / 2 / row * row);
    } else {
        // The size attribute may hold a huge number, so the product is formed in 64 bits and
        // capped before it is narrowed.
        pixels = static_cast<int>(std::min<std::int64_t>(std::int64_t{rows} * row_height(list), SHRT_MAX));
    }
    return true;
}

bool select::width_with_bar(view::view& view, dom::element& list, std::optional<int> measured, int& pixels) {
    // The widths are measured before any height is known, so the rows are counted.
    dom::block* const box = list.as_block();
    const int rows = list.attributes.get_int(html::attr::size, list.child_count());
    // Room is added only if the bar will appear: with a size of 4 and ten children it does, with
    // four children it does not. Otherwise the answer is false and pixels is left alone.
    if (!box || !measured || list.computed_style(view).overflow_y != css::overflow::auto_ || rows <= 0 ||
        list.child_count() <= rows)
        return false;
    // Before the first layout the bar is not there yet.
    const int bar = box->scrollbars.vertical_width(view, list);
    pixels = *measured + (bar > 0 ? bar : view.vertical_scroll_bar_width());
    return true;
}

bool select::min_intrinsic_width(view::view& view, dom::element& list, int& pixels) {
    return width_with_bar(view, list, list.intrinsic.min_width, pixels);
}

bool select::max_intrinsic_width(view::view& view, dom::element& list, int& pixels) {
    return width_with_bar(view, list, list.intrinsic.max_width, pixels);
}

bool select::get_value(dom::element& list, tool::value& value) {
    // With nothing checked, the caller's value keeps what it held, and the call still succeeds.
    if (tool::value selected = option_list(list.view(), list).value(); !selected.is_undefined())
        value = std::move(selected);
    return true;
}

bool select::set_value(dom::element& list, const tool::value& value) {
    option_list(list.view(), list).set_value(value);
    return true;
}

bool select::set_state(view::view* view, dom::element& list, dom::element& target, dom::element_state& bits) {
    option_list options(view, list);
    if (options.kind() == selection_kind::single && any(bits & element_state::checked)) {
        // The old selection is cleared before the new bits are set; the other way round, the
        // target would lose its check too.
        options.clear_selection();
        options.set_item_state(target, bits);

        // The request goes on to the drop-down, whose caption follows the selection.
        if (belongs_to_dropdown(list))
            return false;
    }
    return event_handler::set_state(view, list, target, bits);
}

} // namespace behavior
