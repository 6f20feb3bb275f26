// The text of an edit, its caret and selection, and how they are shown.

#include "builtin_behaviors/edit/edit.h"

#include "dom/child_walks.h"
#include "dom/text_block.h"
#include "view/view.h"

#include <cwctype>

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;

constexpr int default_max_length = 1024;
constexpr int default_columns = 20;
constexpr int max_columns = 0x10000;
constexpr int blink_timer = 0;
constexpr unsigned blink_milliseconds = 500;

int length_of(std::wstring_view text) {
    return static_cast<int>(text.size());
}

/// An edit shows no markup, and its changes would part the children from their placeholders.
void flatten(dom::element& holder) {
    const std::wstring text = dom::plain_text(holder.inner_text());
    if (view::view* const view = holder.view())
        dom::for_each_child_backwards(holder, [&](dom::element& child) { child.detach_from_view(*view); });
    holder.drop_content();
    holder.edit_text() = text;
}

/// A control that keeps the focus itself, as a date field does, makes the edit inside it current instead.
bool holds_focus(view::view& view, dom::element& element) {
    const dom::element* const focus = view.focus_element();
    return focus && (focus->is_descendant_of(&element, true) ||
                     (element.has_state(element_state::current) && element.is_descendant_of(focus, false)));
}

int next_word(std::wstring_view text, int position) {
    for (const bool in_word : {true, false}) {
        while (position < length_of(text) && (std::iswalnum(text[position]) != 0) == in_word)
            ++position;
    }
    return position;
}

/// -1 from the start of the text.
int previous_word(std::wstring_view text, int position) {
    for (--position; position > 0 && !std::iswalnum(text[position]);)
        --position;
    while (position > 0 && std::iswalnum(text[position - 1]))
        --position;
    return position;
}

/// Where a text starts that leaves `free` pixels of its box unused.
int fit_offset(const dom::style& style, int free) {
    using enum css::alignment;
    const css::alignment align = style.text_align == unset ? left : style.text_align;
    if (free < 1)
        return 0;
    if (align == center)
        return (free - 1) / 2;
    return align == (style.is_rtl() ? left : right) ? free - 2 : 0;
}

/// The control whose caption the element is, if it is one.
dom::element* captioned_control(dom::element& element) {
    return element.tag == html::tag::caption ? element.parent : nullptr;
}

tool::ustring placeholder_of(dom::element& element) {
    const tool::ustring own = element.attributes.get(html::attr::novalue);
    dom::element* const control = own.empty() ? captioned_control(element) : nullptr;
    return control ? control->attributes.get(html::attr::novalue) : own;
}

void restyle(dom::element& element) {
    dom::element* const control = captioned_control(element);
    (control ? *control : element).request_update(false);
}

} // namespace

// ---- The text ----

dom::element& edit::text_holder(dom::element& element) {
    dom::element* holder = &element;
    if (element.content_kind() != dom::content_kind::control && !element.is_text_block()) {
        if (element.children.empty())
            element.child_list_append(*dom::create_element(html::tag::text, &element));
        if (dom::element* const child = element.children[0]; element.child_count() == 1 && child && child->has_text())
            holder = child;
    }
    if (holder->is_text_block() && !holder->children.empty())
        flatten(*holder);
    return *holder;
}

const std::wstring& edit::edit_text(dom::element& element) {
    return text_holder(element).text();
}

void edit::splice_text(dom::element& element, text_range range, std::wstring_view text) {
    const std::wstring units = dom::plain_text(text);
    dom::element& holder = text_holder(element);
    if (dom::text_block* const flow = holder.as_text_block())
        flow->begin_edit();

    std::wstring& stored = holder.edit_text();
    const bool was_empty = stored.empty();
    const int start = std::clamp(range.start, 0, length_of(stored));
    stored.replace(start, std::max(range.end - start, 0), units);
    caret_ = std::min(caret_, length_of(stored));
    anchor_ = std::min(anchor_, length_of(stored));

    // Style sheets tell an empty field from others.
    const bool hides_placeholder = show_placeholder && !units.empty();
    show_placeholder = show_placeholder && !hides_placeholder;
    if (hides_placeholder || was_empty != stored.empty())
        restyle(element);
}

int edit::max_length(dom::element& element) {
    return element.attributes.get_int(html::attr::maxlength, default_max_length);
}

int edit::room_left(dom::element& element) {
    const int limit = max_length(element);
    return limit > 0 ? std::max(limit - edit_length(element), 0) : INT_MAX;
}

void edit::on_attached(view::view&, dom::element& element) {
    if (element.tag == html::tag::input && element.text().empty()) {
        element.edit_text() = dom::plain_text(element.attributes.get(html::attr::value));
        element.forget_style();
    }
    show_placeholder = edit_text(element).empty();
}

bool edit::set_text_value(dom::element& element, std::wstring_view text) {
    const int limit = max_length(element);
    store_text(element, filter_text(element, text).substr(0, limit > 0 ? limit : INT_MAX));
    scroll_x_ = caret_ = 0;
    anchor_ = edit_length(element);
    show_placeholder = anchor_ == 0;
    if (view::view* const view = element.view()) {
        element.request_update(true);
        scroll_to_caret(*view, element);
    }
    return true;
}

bool edit::set_value(dom::element& element, const tool::value& value) {
    return set_text_value(element, value.to_text());
}

bool edit::get_value(dom::element& element, tool::value& value) {
    value = display_text(element);
    return true;
}

// ---- The caret and the selection ----

edit::text_range edit::selection(dom::element& element) const {
    const int length = edit_length(element);
    return {std::min({caret_, anchor_, length}), std::min(std::max(caret_, anchor_), length)};
}

std::wstring_view edit::selected_text(dom::element& element) const {
    const auto [start, end] = selection(element);
    return std::wstring_view(edit_text(element)).substr(start, end - start);
}

void edit::set_caret(view::view& view, dom::element& element, int position, bool extend) {
    if (gfx::rect old_caret; !extend && caret_ == anchor_ && caret_rect(view, element, old_caret))
        view.refresh_element_rect(element, old_caret);
    else
        view.refresh_element_area(element);

    caret_ = std::clamp(position, 0, edit_length(element));
    if (!extend)
        anchor_ = caret_;
    reveal_caret(view, element);
}

void edit::select(view::view& view, dom::element& element, int anchor, int caret) {
    set_caret(view, element, anchor, false);
    if (caret != anchor)
        set_caret(view, element, caret, true);
}

bool edit::select_all(view::view& view, dom::element& element) {
    view.set_focus(&element);
    select(view, element, 0, INT_MAX);
    return !selection(element).empty();
}

caret_move edit::mirrored(dom::element& element, caret_move move) {
    const bool is_sided = move != caret_move::home && move != caret_move::end;
    return is_sided && element.computed_style().is_rtl() ? caret_move(-static_cast<int>(move)) : move;
}

bool edit::move_caret(view::view& view, dom::element& element, caret_move move, bool extend) {
    move = mirrored(element, move);
    const std::wstring_view text = display_text(element);
    const int length = length_of(text);
    int target = std::min(caret_, length);
    switch (move) {
    case caret_move::none: break;
    case caret_move::left: --target; break;
    case caret_move::right: ++target; break;
    case caret_move::word_left: target = previous_word(text, target); break;
    case caret_move::word_right: target = next_word(text, target); break;
    case caret_move::home: target = 0; break;
    case caret_move::end: target = length; break;
    }
    set_caret(view, element, std::min(target, length), extend);
    return target >= 0 && target <= length;
}

// ---- Geometry ----

gfx::rect edit::text_box(dom::element& element) {
    return element.content_box();
}

const edit::text_measures& edit::measure(view::view& view, dom::element& element) {
    const bool right_to_left = element.computed_style(view).is_rtl();
    const gfx::font* const font = element.font(view);
    const std::wstring_view text = display_text(element);
    const bool is_same_text = font == measured_.font && text == measured_.text;
    if (is_same_text && caret_ == measured_.caret && right_to_left == measured_.right_to_left)
        return measures_;

    gfx::graphics& surface = dom::element_measure_graphics(view, element);
    if (!is_same_text)
        measures_.width = surface.text_width(text);
    measures_.caret = surface.char_x_range(text, caret_, right_to_left);
    measured_ = {std::wstring(text), font, caret_, right_to_left};
    return measures_;
}

gfx::text_hit edit::hit_at(view::view& view, dom::element& element, gfx::point point) {
    const bool right_to_left = element.computed_style(view).is_rtl();
    const int x = point.x - text_box(element).left + scroll_x_;
    return dom::element_measure_graphics(view, element).char_at_x(display_text(element), x, right_to_left);
}

int edit::position_at(view::view& view, dom::element& element, gfx::point point) {
    return hit_at(view, element, point).index;
}

void edit::scroll_to_caret(view::view& view, dom::element& element) {
    const gfx::rect box = text_box(element);
    if (box.empty())
        return;
    const auto [text_width, caret] = measure(view, element);
    const int before = scroll_x_;
    const int width = box.width();
    scroll_x_ = std::clamp(scroll_x_, caret.first - (width - 1), caret.first);
    if (text_width <= width)
        scroll_x_ = -fit_offset(element.computed_style(view), width - text_width);
    else if (text_width - scroll_x_ <= width)
        scroll_x_ = text_width - (width - 1);
    else
        scroll_x_ = std::max(scroll_x_, 0); // It may still be the offset of a text that fitted.
    if (scroll_x_ != before)
        view.refresh_element_area(element);
}

bool edit::caret_rect(view::view& view, dom::element& element, gfx::rect& caret) {
    const gfx::span columns = measure(view, element).caret;
    caret = text_box(element);
    const int origin = caret.left - scroll_x_;
    caret.left = caret.right = origin + columns.first;
    if (overwrite_mode()) {
        caret.right = origin + columns.last;
        caret.top = caret.bottom - 1;
    }
    return true;
}

bool edit::min_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    const int columns = std::clamp(element.attributes.get_int(html::attr::size, default_columns), 0, max_columns);
    pixels = columns * dom::element_measure_graphics(view, element).text_width(L"a");
    return true;
}

bool edit::max_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    return min_intrinsic_width(view, element, pixels);
}

bool edit::intrinsic_height(view::view& view, dom::element& element, int& pixels) {
    pixels = dom::element_measure_graphics(view, element).text_metrics().height;
    return true;
}

bool edit::height_at_width(view::view& view, dom::element& element, int& pixels) {
    return intrinsic_height(view, element, pixels);
}

bool edit::baseline(view::view& view, dom::element& element, int& pixels) {
    pixels = behavior::edit_baseline(view, element);
    return true;
}

// ---- Blinking and painting ----

void edit::reveal_caret(view::view& view, dom::element& element) {
    scroll_to_caret(view, element);
    show_caret(view, element, true);
}

void edit::show_caret(view::view& view, dom::element& element, bool on) {
    if (on && element.has_state(element_state::focus | element_state::current)) {
        caret_phase_ = caret_phase::shown;
        view.start_element_timer(element, blink_milliseconds, blink_timer);
    } else {
        caret_phase_ = on ? caret_phase::hidden : caret_phase::off;
        view.stop_element_timer(element, blink_timer);
    }
    update_caret(view, element);
}

void edit::update_caret(view::view& view, dom::element& element) {
    gfx::rect caret;
    caret_rect(view, element, caret);
    view.refresh_element_rect(element, caret);
    view.caret_rect = caret + element.position_in_document();
}

bool edit::on_timer(view::view& view, dom::element& element, int timer_id) {
    if (timer_id != blink_timer)
        return false;
    const bool goes_on = holds_focus(view, element);
    if (!goes_on)
        caret_phase_ = caret_phase::off;
    else if (caret_phase_ != caret_phase::off)
        caret_phase_ = caret_phase_ == caret_phase::shown ? caret_phase::hidden : caret_phase::shown;
    update_caret(view, element);
    return goes_on;
}

bool edit::draw_content(view::view& view, dom::element& element, gfx::graphics& surface, const gfx::rect& area) {
    const gfx::point origin = area.origin() - element.scroll_area_rect().origin();
    const gfx::rect box = text_box(element) + origin;
    if (box.empty())
        return true;
    const dom::style_handle style = &element.computed_style(view);
    const gfx::scoped_clip clip(surface, box);
    surface.select_font(element.font(view));
    surface.set_text_color(style->color);

    const bool is_focused = holds_focus(view, element);
    gfx::point start{box.left - scroll_x_, box.top + (box.height() - surface.text_metrics().height) / 2};
    if (const tool::ustring hint = show_placeholder && !is_focused ? placeholder_of(element) : tool::ustring();
        !hint.empty()) {
        start.x = box.left + fit_offset(*style, box.width() - surface.text_width(hint));
        surface.draw_text_selected(start, hint, 0, 0, style->is_rtl());
    } else {
        const text_range highlight = is_focused ? selection(element) : text_range();
        surface.draw_text_selected(start, display_text(element), highlight.start, highlight.end, style->is_rtl());
    }

    if (gfx::rect caret; caret_phase_ == caret_phase::shown && !composition_ && caret_rect(view, element, caret))
        surface.invert_rect(caret + origin);
    return true;
}

// ---- The focus and the mouse ----

bool edit::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    if (event.is_bubbling(view::focus_code::got)) {
        show_caret(view, element, true);
        if (event.by_keyboard())
            select_all(view, element);
        event.wants_input_method = accepts_input_method();
    } else if (event.is_bubbling(view::focus_code::lost)) {
        show_caret(view, element, false);
        show_placeholder = edit_text(element).empty();
    } else {
        return false;
    }
    restyle(element);
    return true;
}

bool edit::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    if (event.buttons != view::mouse_button::main)
        return event.is(mouse_code::down);
    if (event.is(mouse_code::down)) {
        set_caret(view, element, position_at(view, element, event.position), false);
        view.set_capture_element(&element);
    } else if (event.is(mouse_code::move)) {
        set_caret(view, element, position_at(view, element, event.position), true);
    } else if (event.is(mouse_code::up)) {
        view.set_capture_element(nullptr);
    } else if (event.is(mouse_code::double_click)) {
        select_all(view, element);
    } else {
        return false;
    }
    return true;
}

} // namespace behavior
