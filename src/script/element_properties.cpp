#include "script/element_properties.h"

#include "css/properties/properties.h"
#include "tool/eval/errors.h"
#include "tool/eval/vm.h"
#include "view/view.h"

#include <algorithm>
#include <vector>

namespace css {
namespace {

using dom::element_state;

constexpr std::pair<tool::wrange, element_state> state_flags[] = {
    {L"link", element_state::link},
    {L"hover", element_state::hover},
    {L"active", element_state::active},
    {L"visited", element_state::visited},
    {L"focus", element_state::focus},
    {L"popup", element_state::popup},
    {L"current", element_state::current},
    {L"checked", element_state::checked},
    {L"expanded", element_state::expanded},
    {L"collapsed", element_state::collapsed},
    {L"disabled", element_state::disabled},
    {L"incomplete", element_state::incomplete},
    {L"busy", element_state::busy},
    {L"animating", element_state::animating},
    {L"focusable", element_state::focusable},
    {L"read-only", element_state::read_only},
    {L"empty", element_state::empty},
    {L"anchor", element_state::anchor},
    {L"synthetic", element_state::synthetic},
    {L"owns-popup", element_state::owns_popup},
    {L"tab-focus", element_state::tab_focus},
    {L"has-child", element_state::has_child},
    {L"has-children", element_state::has_children},
    {L"rtl", element_state::rtl},
    {L"ltr", element_state::ltr},
    {L"drag-over", element_state::drag_over},
    {L"drop-target", element_state::drop_target},
    {L"moving", element_state::moving},
    {L"copying", element_state::copying},
    {L"drag-source", element_state::drag_source},
    {L"drop-marker", element_state::drop_marker},
};

/// None for a name that is no state flag.
element_state state_bits_by_name(tool::wrange name) {
    for (const auto& [flag_name, bits] : state_flags) {
        if (name == flag_name)
            return bits;
    }
    return element_state::none;
}

/// The element itself takes it when the view delivers it, and only if it can have the focus then.
void post_focus_request(view::view& view, dom::element& element) {
    dom::behavior_event request(&element, &element, behavior::event_code::take_focus);
    request.direct = true;
    view.post_behavior_event(request, true);
}

void set_state_flag(view::view& view, dom::element& element, element_state bits, focus_timing timing) {
    if (bits != element_state::focus || timing == focus_timing::at_once)
        element.request_set_state(bits, &view);
    else
        post_focus_request(view, element);
}

/// What the elements of `document`, outside its frames, still hold of what scripts stored: one step for each.
std::int64_t count_stored(view::document& document) {
    std::int64_t bytes = 0;
    std::int64_t visits = 0;
    document.visit([&](dom::element& item) { return ++visits, bytes += item.script_stored_bytes(), false; },
                   [](dom::element& child) { return child.tag == html::tag::html; });
    tool::eval::take_steps(visits);
    return bytes;
}

/// The budget that the document's stores count in: that of the view that shows it, to which its count moves from the
/// view that showed it before; the last one's, while no view shows it. Null before any did.
view::document_budget* stored_budget(view::document& document) {
    view::view* const shown_in = document.view();
    if (shown_in && document.stored_in != shown_in->documents) {
        if (document.stored_in)
            document.stored_in->add_stored(-document.script_stored_bytes);
        document.stored_in = shown_in->documents;
        document.stored_in->add_stored(document.script_stored_bytes);
    }
    return document.stored_in.get();
}

/// Sets the document's count, and its view's with it.
void set_stored(view::document& document, std::int64_t bytes) {
    if (view::document_budget* const budget = stored_budget(document))
        budget->add_stored(bytes - document.script_stored_bytes);
    document.script_stored_bytes = bytes;
}

/// Whether `change` more fits in what the view of the document may hold, or the document itself where none showed it.
bool has_room(view::document& document, std::int64_t change) {
    const view::document_budget* const budget = stored_budget(document);
    return budget ? budget->stored_bytes() + change <= budget->stored_limit()
                  : document.script_stored_bytes + change <= tool::eval::max_stored_bytes;
}

/// The documents that the view shows: its own, and those of its frames and includes.
std::vector<tool::handle<view::document>> shown_documents(view::view& view) {
    std::vector<tool::handle<view::document>> shown;
    if (dom::element* const root = view.root_element()) {
        std::int64_t visits = 0;
        root->visit([&](dom::element& item) {
            ++visits;
            if (item.is_document())
                shown.emplace_back(static_cast<view::document*>(&item));
            return false;
        });
        tool::eval::take_steps(visits);
    }
    return shown;
}

/// When `change` would go past the bound, takes the sums again: the document's, then those of every document of its
/// view; then lets go of the documents that its frames keep for going back. Ends the run when it still would.
void make_room(view::document& document, std::int64_t change) {
    if (has_room(document, change))
        return;
    set_stored(document, count_stored(document));
    if (has_room(document, change))
        return;
    if (view::view* const shown_in = document.view()) {
        for (const tool::handle<view::document>& shown : shown_documents(*shown_in)) {
            if (shown != &document)
                set_stored(*shown, count_stored(*shown));
        }
        if (has_room(document, change))
            return;
    }
    view::document_budget* const budget = stored_budget(document);
    if (!budget || !budget->make_stored_room(change) || !has_room(document, change))
        throw tool::eval::runtime_error(tool::eval::runtime_fault::too_much_memory, 0);
}

/// The element's own count after the change, and the change of the document's that it makes.
std::pair<std::int64_t, std::int64_t> stored_change(const dom::element& element, std::int64_t old_characters,
                                                    std::int64_t new_characters) {
    constexpr std::int64_t character_bytes = sizeof(wchar_t);
    const std::int64_t own = element.script_stored_bytes();
    const std::int64_t now = std::max<std::int64_t>(0, own + (new_characters - old_characters) * character_bytes);
    return {now, now - own};
}

void apply_stored(view::document& document, dom::element& element, std::pair<std::int64_t, std::int64_t> change) {
    element.set_script_stored_bytes(change.first);
    set_stored(document, std::max<std::int64_t>(0, document.script_stored_bytes + change.second));
}

} // namespace

void charge_stored(dom::element& element, std::int64_t old_characters, std::int64_t new_characters) {
    view::document* const document = element.document();
    if (!document)
        return;
    const auto change = stored_change(element, old_characters, new_characters);
    if (change.second > 0)
        make_room(*document, change.second);
    apply_stored(*document, element, change);
}

void check_stored_room(dom::element& element) {
    if (view::document* const document = element.document())
        make_room(*document, 1);
}

void record_stored(dom::element& element, std::int64_t old_characters, std::int64_t new_characters) {
    if (view::document* const document = element.document())
        apply_stored(*document, element, stored_change(element, old_characters, new_characters));
}

std::int64_t value_length(dom::element& element) {
    tool::value value;
    element.get_value(value);
    const std::int64_t characters = tool::eval::text_length(value);
    tool::eval::take_text_steps(characters);
    return characters;
}

const tool::ustring* find_script_attribute(const dom::element& element, tool::wrange name) {
    return element.attributes.find(html::attribute_atom(tool::string::from_wide(name)));
}

void set_script_attribute(const script_run_scope& scope, dom::element& element, tool::wrange name,
                          const tool::value& value) {
    const html::attr atom = html::attribute_atom(tool::string::from_wide(name));
    scope.mark_written(element, atom);
    const tool::ustring* old_text = element.attributes.find(atom);
    const std::int64_t old_length = old_text ? static_cast<std::int64_t>(old_text->size()) : 0;
    if (!value.is_undefined()) {
        if (tool::ustring text = value.to_text(); text != element.attributes.get(atom)) {
            charge_stored(element, old_length, static_cast<std::int64_t>(text.size()));
            element.set_attribute(atom, std::move(text));
        }
    } else if (old_text) {
        charge_stored(element, old_length, 0);
        element.remove_attribute(atom);
    }
}

void set_script_style(const script_run_scope& scope, dom::element& element, tool::wrange name,
                      const tool::value& value) {
    const tool::string property = tool::string::from_wide(name);
    // What the declaration keeps in place of the one before: a text that a style does not take is not kept.
    const auto declared_length = [&] {
        const tool::handle<dom::style>& declared = element.inline_style();
        return declared ? tool::eval::text_length(get_style_property(*declared, property)) : 0;
    };
    check_stored_room(element);
    const std::int64_t old_length = declared_length();
    if (value.is_undefined())
        element.clear_style_property(property);
    else
        element.set_style_property(property, value, scope.handed_source(element));
    record_stored(element, old_length, declared_length());
}

bool is_script_property(tool::wrange name) {
    return name == L"value" || name == L"index" || any(state_bits_by_name(name));
}

bool get_script_property(dom::element& element, tool::wrange name, tool::value& result) {
    if (name == L"value") {
        element.get_value(result);
    } else if (name == L"index") {
        result = element.index + 1;
    } else if (const element_state bits = state_bits_by_name(name); any(bits)) {
        const element_state known = any(bits & element_state::storable) ? element.state : element.get_state();
        result = (known & bits) == bits;
    } else {
        return false;
    }
    return true;
}

bool set_script_property(view::view& view, dom::element& element, tool::wrange name, const tool::value& value,
                         focus_timing timing) {
    if (name == L"value") {
        check_stored_room(element);
        const std::int64_t old_length = value_length(element);
        element.set_value(value);
        record_stored(element, old_length, value_length(element));
    } else if (const element_state bits = state_bits_by_name(name); !any(bits))
        return name == L"index";
    else if (value.to_bool())
        set_state_flag(view, element, bits, timing);
    else
        element.request_clear_state(bits, &view);
    return true;
}

} // namespace css
