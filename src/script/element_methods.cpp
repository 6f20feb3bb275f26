/*
 * Answers a script's method call on one element by trying groups of names in a fixed order: event
 * scripts, actions, selector searches, measuring names, queries and last the element's behaviours.
 * The first group that knows the name settles the call, even with false, though two actions hand
 * argument lists that do not suit them to the behaviours. The returned bool tells whether the call
 * was answered; the value itself goes into `call.result`. The scope decides which relatives a
 * script may reach, and searches, child counts and text measuring are charged as steps of the run
 * before they start.
 */
#include "script/element_methods.h"

#include "dom/behavior/method_call.h"
#include "dom/script_runner.h"
#include "gfx/graphics.h"
#include "script/element_geometry.h"
#include "script/element_properties.h"
#include "script/script_element.h"
#include "script/script_element_set.h"
#include "tool/eval/vm.h"
#include "view/element_search.h"

namespace css {
namespace {

using dom::event_script;

/// Measuring a text in its font takes some thirty times as long as copying it.
constexpr int measured_characters_per_step = 2;

// The pointer leads into the table itself, so the table must outlive its use, as the constant ones
// here do. Null means that the name has no row, and the caller goes on to its next group.
template <class Item, std::size_t Count>
const Item* look_up(const std::pair<tool::wrange, Item> (&table)[Count], tool::wrange name) {
    const auto* row = std::ranges::find(table, name, &std::pair<tool::wrange, Item>::first);
    return row == std::end(table) ? nullptr : &row->second;
}

constexpr std::pair<tool::wrange, event_script> event_methods[] = {
    {L"hover-on", event_script::hover_on},
    {L"hover-off", event_script::hover_off},
    {L"active-on", event_script::active_on},
    {L"active-off", event_script::active_off},
    {L"focus-on", event_script::focus_on},
    {L"focus-off", event_script::focus_off},
    {L"click", event_script::click},
    {L"double-click", event_script::double_click},
    {L"value-changed", event_script::value_changed},
    {L"size-changed", event_script::size_changed},
    {L"attached", event_script::assigned},
    {L"key-on", event_script::key_on},
    {L"key-off", event_script::key_off},
    {L"validate", event_script::validate},
    {L"animation-end", event_script::animation_end},
    {L"animation-start", event_script::animation_start},
    {L"animation-step", event_script::animation_step},
};

// Each row holds a pointer to a member, so one lookup serves four fields. "min-intrinsic-height"
// reads the plain `height`.
constexpr std::pair<tool::wrange, dom::optional_pixels dom::intrinsic_sizes::*> intrinsic_methods[] = {
    {L"min-intrinsic-width", &dom::intrinsic_sizes::min_width},
    {L"max-intrinsic-width", &dom::intrinsic_sizes::max_width},
    {L"min-intrinsic-height", &dom::intrinsic_sizes::height},
    {L"max-intrinsic-height", &dom::intrinsic_sizes::max_height},
};

// Walks stop where the script would pass into a document of another origin, as they stop at the end of a tree.

dom::element* numbered_child(const script_call& call) {
    // Scripts count from 1: number 3 reads children[2], while 0, a negative number or one past the
    // count gives null before any slot is read.
    const int number = argument_at(call.arguments, 0).to_int();
    return number >= 1 && number <= call.element.child_count()
               ? call.scope.seen(call.element.children[number - 1].get())
               : nullptr;
}

// An element without a parent that the script sees is the top of the script's tree, so what stands
// beside it belongs to the tree around. Otherwise the sibling must still pass the scope's own
// check.
dom::element* seen_sibling(const script_call& call, dom::element* sibling) {
    return call.scope.seen_parent(call.element) ? call.scope.seen(sibling) : nullptr;
}

constexpr std::pair<tool::wrange, dom::element* (*)(const script_call&)> relative_methods[] = {
    {L"child", numbered_child},
    {L"parent", [](const script_call& call) { return call.scope.seen_parent(call.element); }},
    {L"next", [](const script_call& call) { return seen_sibling(call, call.element.next_sibling()); }},
    {L"previous", [](const script_call& call) { return seen_sibling(call, call.element.previous_sibling()); }},
    {L"prev", [](const script_call& call) { return seen_sibling(call, call.element.previous_sibling()); }},
};

/// The child slots, but for those that hold an element that the script may not see.
int seen_child_count(const script_call& call) {
    // Subtracting from the slot count keeps empty slots in the answer. Hidden slots lower the
    // count but keep their number for `numbered_child`: of four slots with the second hidden, the
    // count is 3 and the last child is still number 4.
    int count = call.element.child_count();
    for (int index = 0; index < call.element.child_count(); ++index) {
        if (dom::element* child = call.element.children[index].get(); child && !call.scope.seen(child))
            --count;
    }
    return count;
}

/// The highest of `start` and its ancestors that the script reaches without passing an element that it may not see.
dom::element& seen_top(const script_run_scope& scope, dom::element& start) {
    dom::element* top = &start;
    while (dom::element* above = scope.seen_parent(*top))
        top = above;
    return *top;
}

/// The element that a relative path names, each leading '<' stepping to the parent as the script sees it.
dom::element* find_seen_relative(const script_run_scope& scope, dom::element* start, std::wstring_view path) {
    if (path.empty())
        return nullptr;
    // The steps are taken here so that the scope checks each parent. "<<div" climbs twice and
    // leaves "div" for the search below; "<<" alone answers the grandparent, and a climb past the
    // top answers null.
    for (; start && path.starts_with(L'<'); path.remove_prefix(1))
        start = scope.seen_parent(*start);
    if (!start || path.empty())
        return start;
    return view::find_relative_element(start, path);
}

bool start_animation(const script_call& call) {
    const dom::style_handle style = &call.element.computed_style(call.view());
    // With neither a step script nor an end script in the style, no animation is started and the
    // call answers false.
    if (!style->script(event_script::animation_step) && !style->script(event_script::animation_end))
        return false;
    call.view().start_animation(call.element, view::animation_type::script, *style);
    return true;
}

bool stop_animation(const script_call& call) {
    call.view().stop_animation(call.element);
    return true;
}

bool start_timer(const script_call& call) {
    // Any other number of arguments is offered to the behaviours, which may have a method of this
    // name. The timer runs under `dom::script_timer_id`, the same id that `stop_timer` ends.
    if (call.arguments.size() != 1)
        return call_behaviors(call);
    tool::eval::take_steps(tool::eval::timer_start_steps);
    call.view().start_element_timer(call.element, call.arguments[0].to_int(), dom::script_timer_id);
    return true;
}

bool stop_timer(const script_call& call) {
    call.view().stop_element_timer(call.element, dom::script_timer_id);
    return true;
}

bool scroll_to_view(const script_call& call) {
    call.view().scroll_to_element(call.element, false, dom::scroll_mode::smooth);
    return true;
}

/// show-popup(popup, point of the anchor, point of the popup), with points named by the keys of the numeric keypad.
bool show_popup(const script_call& call) {
    if (call.arguments.empty())
        return call_behaviors(call);
    const auto* popup = tool::eval::object_of<script_element>(call.arguments[0]);
    // The object may outlast its element, so both the object and the element behind it are tested.
    if (!popup || !popup->element())
        return false;
    const unsigned anchor_point = argument_at(call.arguments, 1).to_int(1);
    const unsigned popup_point = argument_at(call.arguments, 2).to_int(0);
    // The shift binds before the "or", so the popup's point fills the upper half and the anchor's
    // the lower: 7 and 1 give 7 * 65536 + 1 = 458753.
    call.view().show_popup(*popup->element(), call.element, popup_point << 16 | anchor_point,
                           view::popup_options::animate | view::popup_options::take_focus);
    return true;
}

constexpr std::pair<tool::wrange, bool (*)(const script_call&)> action_methods[] = {
    {L"start-animation", start_animation}, {L"stop-animation", stop_animation}, {L"start-timer", start_timer},
    {L"stop-timer", stop_timer},           {L"scroll-to-view", scroll_to_view}, {L"show-popup", show_popup},
};

// Zero is an answer like any other; an empty optional leaves the result untouched and makes the
// call answer false.
bool give(const script_call& call, std::optional<int> answer) {
    if (answer)
        call.result = *answer;
    return answer.has_value();
}

bool offer(const script_call& call, auto&& receiver) {
    constexpr std::size_t longest_name = 63;
    // The block holds bare pointers to this text and to the caller's arguments, so both must live
    // until the receiver returns. A name longer than 63 characters is cut and offered under its
    // beginning.
    const tool::string name = tool::string::from_wide(call.name.substr(0, longest_name));
    behavior::script_call block;
    block.name = name.c_str();
    block.argument_count = static_cast<std::uint32_t>(call.arguments.size());
    block.arguments = call.arguments.data();
    block.caller = &call.scope.origin;
    if (!receiver(block))
        return false;
    call.result = std::move(block.result);
    return true;
}

} // namespace

bool call_element_method(const script_call& call) {
    if (const event_script* which = look_up(event_methods, call.name)) {
        view::event_record event(0, &call.element);
        return call.element.run_event_script(call.view(), event, *which);
    }
    if (const auto* action = look_up(action_methods, call.name))
        return (*action)(call);
    // An empty optional means "not a selector name" and lets the search go on; a contained false
    // ends it, as for "$p" on an element whose parent is out of sight.
    if (const auto answer = call_selector_method(call))
        return *answer;
    // The prefix alone claims the name: "box-border-foo" answers false here and does not reach the
    // behaviours.
    if (call.name.starts_with(L"box-"))
        return give(call, box_measure(call.view(), call.element, call.name));
    if (call.name.starts_with(L"x-") || call.name.starts_with(L"y-"))
        return give(call, position_measure(call.element, call.name));
    return call_query_method(call) || call_behaviors(call);
}

bool call_query_method(const script_call& call) {
    if (const auto* find = look_up(relative_methods, call.name)) {
        // A relative that is missing or hidden still counts as answered, with the result left as
        // it was, so the behaviours are not asked for "next" at the last child.
        if (dom::element* relative = (*find)(call))
            call.result = script_element::make_value(call.scope, relative);
        return true;
    }
    // `*size` is the member pointer from the table, which `.*` then applies to the sizes. One that
    // is not set reads as 0.
    if (const auto* size = look_up(intrinsic_methods, call.name))
        return give(call, (call.element.intrinsic.**size).value_or(0));
    if (call.name == L"children") {
        tool::eval::take_steps(call.element.child_count());
        return give(call, seen_child_count(call));
    }
    if (call.name == L"text-width") {
        // A line break alone, as a key gives it, is as wide as a blank.
        const tool::ustring text = argument_at(call.arguments, 0).to_text();
        const std::wstring_view measured = text.view() == L"\n" ? L" " : text.view();
        // Whole division: five characters cost two steps, a single one costs none.
        tool::eval::take_steps(static_cast<std::int64_t>(measured.size()) / measured_characters_per_step);
        return give(call, dom::element_measure_graphics(call.view(), call.element).text_width(measured));
    }
    return false;
}

/// A search visits the start and each of its ancestors, or every element below the start outside frames: as many
/// steps of the run.
void take_search_steps(dom::element& start, bool upward) {
    std::int64_t visits = 0;
    if (upward) {
        // This follows plain parents, past what the script sees, because the ancestor searches do
        // so too and are filtered afterwards.
        for (const dom::element* ancestor = &start; ancestor; ancestor = ancestor->parent)
            ++visits;
    } else {
        // The comma counts the element and then returns false, which keeps the walk going.
        start.visit([&](dom::element&) { return ++visits, false; },
                    [](dom::element& child) { return child.tag == html::tag::html; });
    }
    tool::eval::take_steps(visits);
}

std::optional<bool> call_selector_method(const script_call& call) {
    const bool upward = call.name == L"$p" || call.name == L"$1p";
    if (!upward && call.name != L"$" && call.name != L"$1")
        return std::nullopt;
    dom::element* start = upward ? call.scope.seen_parent(call.element) : &call.element;
    if (!start)
        return false;
    take_search_steps(*start, upward);

    const tool::ustring selectors = argument_at(call.arguments, 0).to_text();
    if (upward) {
        // The ancestors above the highest one that the script sees are beyond its tree.
        const dom::element& top = seen_top(call.scope, *start);
        const auto is_seen = [&](const dom::element* ancestor) { return ancestor->is_descendant_of(&top, true); };
        if (call.name == L"$1p") {
            // A match above the highest seen ancestor is turned into null instead of being handed
            // out.
            dom::element* found = view::find_ancestor(start, selectors);
            call.result = script_element::make_value(call.scope, found && is_seen(found) ? found : nullptr);
        } else {
            dom::element_list found = view::collect_matching_ancestors(start, selectors);
            found.remove_if([&](const auto& ancestor) { return !is_seen(ancestor); });
            call.result =
                tool::value::make_script_object(tool::make_handle<script_element_set>(call.scope, std::move(found)));
        }
    } else if (call.name == L"$1") {
        call.result = script_element::make_value(call.scope, find_seen_relative(call.scope, start, selectors.view()));
    } else {
        call.result = tool::value::make_script_object(
            tool::make_handle<script_element_set>(call.scope, view::select_elements(start, selectors)));
    }
    return true;
}

bool call_behaviors(const script_call& call) {
    // A behaviour's method that is given a text may keep it, as content or value of the element.
    const bool gives_text = std::ranges::any_of(call.arguments, &tool::value::is_string);
    // How much a behaviour will keep is unknown until it has run, so room is checked and the old
    // length read before the call. A value growing from 10 to 25 characters is then recorded as 15
    // times the size of a wchar_t.
    std::int64_t old_length = 0;
    if (gives_text) {
        check_stored_room(call.element);
        old_length = value_length(call.element);
    }
    const bool answered =
        offer(call, [&](behavior::method_call& block) { return call.element.on_method_call(call.view(), block); });
    // Recorded whether or not a behaviour took the call, which is why the answer waits in a
    // variable.
    if (gives_text)
        record_stored(call.element, old_length, value_length(call.element));
    return answered;
}

// The block carries the caller's origin but not the call's element, so a handler learns which
// script asks, not about which element.
bool call_window_handlers(const script_call& call) {
    return offer(call, [&](behavior::method_call& block) { return call.view().call_window_method(block); });
}

} // namespace css
