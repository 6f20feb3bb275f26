// What the attributes of legacy HTML mean for an element's style and state.

#include "dom/presentational_attributes.h"

#include "css/values/interned_text.h"
#include "dom/child_walks.h"
#include "tool/numbers.h"

namespace dom {
namespace {

// The type attribute is compared with these names as written, and case carries meaning: "a" gives
// lower_alpha and "A" upper_alpha, so the text must not be lowercased first.
constexpr std::pair<std::wstring_view, css::list_style_type> list_types[] = {
    {L"1", css::list_style_type::decimal},     {L"a", css::list_style_type::lower_alpha},
    {L"A", css::list_style_type::upper_alpha}, {L"i", css::list_style_type::lower_roman},
    {L"I", css::list_style_type::upper_roman}, {L"disc", css::list_style_type::disc},
    {L"circle", css::list_style_type::circle}, {L"square", css::list_style_type::square},
};

// Indexed by the number of enclosing lists; style_list holds the index at the last entry for
// deeper nesting.
constexpr css::list_style_type bullets_by_level[] = {css::list_style_type::disc, css::list_style_type::circle,
                                                     css::list_style_type::square};

constexpr std::pair<side, std::string_view> body_margins[] = {
    {side::left, "leftmargin"}, {side::top, "topmargin"}, {side::right, "rightmargin"}, {side::bottom, "bottommargin"}};

// An alignment at or below unset leaves the text_align that target already had.
void style_paragraph(const attribute_list& attributes, style& target) {
    if (const css::alignment alignment = attributes.get_align(); alignment > css::alignment::unset)
        target.text_align = alignment;
}

// Counts the ul and ol ancestors up to the root. A ul inside two lists has outer_lists 2 and gets
// square; inside five, min(5, 2) picks square again. A list inside another also loses its top and
// bottom margins, while an outermost one keeps them.
void style_list(const element& list, style& target) {
    std::size_t outer_lists = 0;
    for (const element* node = list.parent; node; node = node->parent)
        outer_lists += node->tag == html::tag::ul || node->tag == html::tag::ol;

    if (outer_lists > 0)
        target.margins.top = target.margins.bottom = css::length::px(0);
    if (list.tag == html::tag::ul)
        target.list_style_type = bullets_by_level[std::min(outer_lists, std::size(bullets_by_level) - 1)];

    // Read after the bullet for the level is set, so a known type overrides it. A missing or
    // unknown type matches no entry and changes nothing.
    const tool::ustring type = list.attributes.get(html::attr::type);
    for (const auto& [name, code] : list_types) {
        if (type == name)
            target.list_style_type = code;
    }
}

void style_font(const attribute_list& attributes, style& target) {
    if (const tool::string face = attributes.get_narrow(html::attr::face); !face.empty())
        target.font_family = css::intern_font_family(face);
    if (const tool::ustring size = attributes.get(html::attr::size); !size.empty()) {
        // Looking at size[0] is allowed only because the empty text was ruled out above. "+2" is
        // stored in the step unit, "5" in the keyword unit.
        const bool is_relative = size[0] == L'+' || size[0] == L'-';
        target.font_size = {is_relative ? css::length_unit::step : css::length_unit::keyword,
                            tool::to_int(size.view())};
    }
    // Unlike the face and the size, the color is written even without an attribute, so it replaces
    // whatever target held.
    target.color = attributes.get_color(html::attr::color);
}

void style_body(const attribute_list& attributes, style& target) {
    for (const auto& [which, name] : body_margins) {
        // The marker no_int_text stands for "no number": if parsing leaves it in place, that side
        // keeps its margin.
        int pixels = css::no_int_text;
        css::parse_int_wtext(pixels, attributes.get(attribute_name_atom(name)));
        if (pixels != css::no_int_text)
            target.margins[which] = css::length::px(pixels);
    }
    target.background_colors.fill(attributes.get_color(html::attr::bgcolor));
    target.color = attributes.get_color(attribute_name_atom("text"));
    target.height = css::length::share();
}

void style_by_tag(const element& styled, style& target) {
    using html::tag;
    // The range test needs h1 to h6 to stay consecutive in the tag enumeration.
    if (styled.tag == tag::p || styled.tag == tag::div || (styled.tag >= tag::h1 && styled.tag <= tag::h6))
        style_paragraph(styled.attributes, target);
    else if (styled.tag == tag::ul || styled.tag == tag::ol)
        style_list(styled, target);
    else if (styled.tag == tag::font)
        style_font(styled.attributes, target);
    else if (styled.tag == tag::body)
        style_body(styled.attributes, target);
}

void read_disabling_attributes(element& target) {
    // Both bits are cleared first, so that an attribute that is gone also takes its state with it.
    target.state &= ~(element_state::disabled | element_state::read_only);
    if (target.attributes.contains(html::attr::disabled))
        target.state |= element_state::disabled;
    if (target.attributes.contains(html::attr::readonly))
        target.state |= element_state::read_only;
}

void set_direction_state(element& target, bool rtl) {
    // Clearing both bits before setting one keeps the two directions exclusive.
    target.state &= ~(element_state::ltr | element_state::rtl);
    target.state |= rtl ? element_state::rtl : element_state::ltr;
}

} // namespace

void read_markup_states(element& target) {
    // The flag limits only the disabled and read-only bits to the first call; later calls leave
    // changes made to them since then alone. The direction below is worked out again on every
    // call.
    if (!target.has_flag(element_flags::states_initialized)) {
        read_disabling_attributes(target);
        target.set_flag(element_flags::states_initialized);
    }
    // The element's own direction wins. Otherwise the parent's is taken over, and when the parent
    // has neither bit, this element's bits stay as they are.
    if (const css::direction direction = target.direction_attribute(); css::is_set(direction))
        set_direction_state(target, direction == css::direction::rtl);
    else if (target.parent && target.parent->has_state(element_state::ltr | element_state::rtl))
        set_direction_state(target, !target.parent->has_state(element_state::ltr));
}

void element::apply_presentational_attributes(dom::style& target) {
    style_by_tag(*this, target);

    // An href on an element whose tag has the display model none makes no link.
    if (!attributes.get(html::attr::href).empty() && html::tag_model(tag) != html::display_model::none) {
        state |= element_state::link;
        target.behavior_list = css::intern_text("hyperlink");
    }

    // Only a text block has lines to put inline content in, and it has nothing else.
    if (parent && !parent->is_text_block() && target.display == css::display::inline_)
        target.display = css::display::block;
    else if (parent && parent->is_text_block() && target.display == css::display::block)
        target.display = css::display::inline_block;

    // The state bits can come from the parent, but the style's direction is written only for the
    // element's own attribute.
    read_markup_states(*this);
    if (const css::direction direction = direction_attribute(); css::is_set(direction))
        target.direction = direction;
}

void element::init_states_from_attributes(view::view& view) {
    // Handlers run below and may drop the last other reference to this element, so it is held
    // until the end.
    const auto self = keep_alive(*this);
    // Called directly, without the states_initialized check, so the two bits follow the attributes
    // each time.
    read_disabling_attributes(*this);
    if (attributes.contains(html::attr::expanded))
        store_state(element_state::expanded);
    else if (tag == html::tag::options || (tag == html::tag::option && children.size() > 1))
        store_state(element_state::collapsed);

    // The style is computed before the children are visited, and the handlers are told after them.
    // For a parent with one child the order is: parent style, child style, child ready, parent
    // ready.
    computed_style(view);
    for_each_child(*this, [&](element& child) { child.init_states_from_attributes(view); });
    behaviors().tell([&](behavior::event_handler& handler) { handler.on_element_ready(view, *this); });
}

} // namespace dom
