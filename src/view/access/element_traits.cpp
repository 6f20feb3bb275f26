/*
 * Answers what an accessibility client asks about an element: its role, state bits, name and
 * value, and how a text block divides into runs of text and inline children. Roles come from three
 * tables tried in a fixed order, with tests of the element between them. A name may depend on the
 * role, since only some roles are named by the text they hold; attributes come last. The text
 * functions share one numbering of a container's positions, and their spans include both ends.
 * Nothing is kept between calls, so an answer holds only until the element changes.
 */
#include "view/access/element_traits.h"

#include "dom/bookmark.h"
#include "tool/value.h"
#include "view/view.h"

#include <oleacc.h>

#include <algorithm>
#include <cwctype>

namespace view {
namespace {

using behavior::control_type;
using dom::element_state;

// A row of a role table. The key is a control type, a role name or a tag, so one row type serves
// all three tables.
template <typename Key>
struct role_of {
    Key key;
    long role;
};

// Searched first, so a control listed here keeps its role whatever its attributes or tag say. One
// that is not listed, such as richtext, falls through to the later rules of accessible_role.
constexpr role_of<control_type> control_roles[] = {
    {control_type::edit, ROLE_SYSTEM_TEXT},         {control_type::number, ROLE_SYSTEM_TEXT},
    {control_type::plaintext, ROLE_SYSTEM_TEXT},    {control_type::htmlarea, ROLE_SYSTEM_TEXT},
    {control_type::password, ROLE_SYSTEM_TEXT},     {control_type::decimal, ROLE_SYSTEM_TEXT},
    {control_type::currency, ROLE_SYSTEM_TEXT},     {control_type::button, ROLE_SYSTEM_PUSHBUTTON},
    {control_type::check, ROLE_SYSTEM_CHECKBUTTON}, {control_type::radio, ROLE_SYSTEM_RADIOBUTTON},
    {control_type::select, ROLE_SYSTEM_LIST},       {control_type::list, ROLE_SYSTEM_LIST},
    {control_type::dropdown, ROLE_SYSTEM_COMBOBOX}, {control_type::progress, ROLE_SYSTEM_PROGRESSBAR},
    {control_type::slider, ROLE_SYSTEM_SLIDER},     {control_type::scroll_bar, ROLE_SYSTEM_SCROLLBAR},
    {control_type::link, ROLE_SYSTEM_LINK},         {control_type::menu_bar, ROLE_SYSTEM_MENUBAR},
    {control_type::menu, ROLE_SYSTEM_MENUPOPUP},    {control_type::popup_menu, ROLE_SYSTEM_BUTTONDROPDOWN},
    {control_type::frame, ROLE_SYSTEM_PANE},        {control_type::frame_set, ROLE_SYSTEM_PANE},
    {control_type::tooltip, ROLE_SYSTEM_TOOLTIP},
};

// Names for the role attribute. They are compared through dom::is_role, not by plain equality, and
// the first entry that matches wins.
constexpr role_of<std::string_view> attribute_roles[] = {
    {"option", ROLE_SYSTEM_LISTITEM}, {"statusbar", ROLE_SYSTEM_STATUSBAR}, {"toolbar", ROLE_SYSTEM_TOOLBAR},
    {"panel", ROLE_SYSTEM_PANE},      {"group", ROLE_SYSTEM_GROUPING},      {"menu-item", ROLE_SYSTEM_MENUITEM},
    {"dialog", ROLE_SYSTEM_DIALOG},   {"page-tab", ROLE_SYSTEM_PAGETAB},    {"page-tab-list", ROLE_SYSTEM_PAGETABLIST},
};

// The last table asked. A li gets this far only when its parent is no menu, which is why it can be
// a plain list item here.
constexpr role_of<html::tag> tag_roles[] = {
    {html::tag::ul, ROLE_SYSTEM_LIST},        {html::tag::ol, ROLE_SYSTEM_LIST},
    {html::tag::menu, ROLE_SYSTEM_MENUPOPUP}, {html::tag::li, ROLE_SYSTEM_LISTITEM},
    {html::tag::table, ROLE_SYSTEM_TABLE},    {html::tag::img, ROLE_SYSTEM_GRAPHIC},
    {html::tag::td, ROLE_SYSTEM_CELL},        {html::tag::th, ROLE_SYSTEM_CELL},
    {html::tag::tr, ROLE_SYSTEM_ROW},         {html::tag::option, ROLE_SYSTEM_LISTITEM},
    {html::tag::fieldset, ROLE_SYSTEM_PANE},  {html::tag::iframe, ROLE_SYSTEM_PANE},
    {html::tag::popup, ROLE_SYSTEM_DIALOG},
};

// One state may set several bits, and the bits of all the states an element has are joined:
// checked with read_only gives SELECTED, CHECKED and READONLY.
constexpr std::pair<element_state, long> system_states[] = {
    {element_state::link, STATE_SYSTEM_LINKED},
    {element_state::active, STATE_SYSTEM_PRESSED},
    {element_state::focus, STATE_SYSTEM_FOCUSED},
    {element_state::visited, STATE_SYSTEM_TRAVERSED},
    {element_state::current, STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED},
    {element_state::checked, STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED},
    {element_state::read_only, STATE_SYSTEM_READONLY},
    {element_state::expanded, STATE_SYSTEM_EXPANDED},
    {element_state::collapsed, STATE_SYSTEM_COLLAPSED},
};

// The key's type is kept out of deduction, so Key comes from the table alone. A miss gives an
// empty optional instead of a default role, which lets the caller go on to its next rule.
template <typename Key, std::size_t Count>
std::optional<long> find_role(const role_of<Key> (&table)[Count], std::type_identity_t<Key> key) {
    const auto found = std::ranges::find(table, key, &role_of<Key>::key);
    return found == std::end(table) ? std::nullopt : std::optional(found->role);
}

/// The "role" attribute is read as the master sheet and the controls read it.
std::optional<long> find_role(const tool::ustring& role) {
    const auto found =
        std::ranges::find_if(attribute_roles, [&](const auto& entry) { return dom::is_role(role.view(), entry.key); });
    return found == std::end(attribute_roles) ? std::nullopt : std::optional(found->role);
}

// Serves both names and values. None means that there is nothing to tell; an empty text is a value
// that was read and is empty, which accessible_value passes on and name_by_content does not. The
// password test stands first, so no handler is asked for such text.
std::optional<tool::ustring> value_text(dom::element& element) {
    if (is_secret(element))
        return {};
    // A control whose value is markup is read as the text that it shows.
    tool::ustring shown;
    // What a handler says is shown goes before the raw value. The text in shown counts only when a
    // handler answers yes.
    if (element.behaviors().ask(
            [&](behavior::event_handler& handler) { return handler.get_shown_text(element, shown); }))
        return shown;
    tool::value value;
    if (!element.get_value(value))
        return {};
    return value.to_text();
}

/// Whether a control's value is a document of its own, too long and too changeable to be its name.
bool holds_document(dom::element& element) {
    return element.control_type() == control_type::richtext;
}

/// The name that a control has by what it shows.
std::optional<tool::ustring> name_by_content(dom::element& element) {
    const control_type type = element.control_type();
    if (is_plain_element(element))
        return {};
    // Only the name is withheld here: accessible_value still reads such a control.
    if (holds_document(element))
        return {};
    // Buttons, check boxes and radio buttons are named by the text inside them. Other controls are
    // named by their value, so an edit field with the value "Paris" is named "Paris".
    std::optional<tool::ustring> shown =
        type != control_type::button && type != control_type::check && type != control_type::radio
            ? value_text(element)
            : std::optional(element.inner_text());
    // An empty text names nothing: the attributes name the control then.
    return shown && !shown->empty() ? shown : std::nullopt;
}

} // namespace

// The first rule that answers wins, so their order matters. An element that is no listed control
// and has both an href and role="option" is a link, as href is tested first. A li under a menu
// control is a menu item whatever its role attribute says, but under a mere menu tag its role
// attribute goes first.
long accessible_role(dom::element& element) {
    // Null for anything but a li, and for a li without a parent, so the rules below test it before
    // use.
    dom::element* const list = element.tag == html::tag::li ? element.parent : nullptr;
    if (const std::optional<long> role = find_role(control_roles, element.control_type()))
        return *role;
    if (element.attributes.contains(html::attr::href))
        return ROLE_SYSTEM_LINK;
    if (list && list->control_type() == control_type::menu)
        return ROLE_SYSTEM_MENUITEM;
    if (const std::optional<long> role = find_role(element.attributes.get(html::attr::role)))
        return *role;
    if (element.has_state(element_state::popup))
        return ROLE_SYSTEM_MENUPOPUP;
    if (list && list->tag == html::tag::menu)
        return ROLE_SYSTEM_MENUITEM;
    // A tag without a row still gets a role: static text for a text block, a pane for the rest.
    return find_role(tag_roles, element.tag)
        .value_or(element.is_text_block() ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_PANE);
}

long accessible_state(dom::element& element) {
    long state = 0;
    // Bits are only ever added, so two rules may set the same one: FOCUSED comes from focus and
    // from current.
    const auto add_if = [&](bool condition, long bits) { state |= condition ? bits : 0; };
    for (const auto& [own, system] : system_states)
        add_if(element.has_state(own), system);
    add_if(element.is_disabled(), STATE_SYSTEM_UNAVAILABLE);
    add_if(element.is_focusable(), STATE_SYSTEM_FOCUSABLE);
    // A hidden element still gets its state, with both bits set; it is text_pieces that leaves
    // hidden children out.
    add_if(!element.is_chain_visible(), STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN);
    add_if(is_secret(element), STATE_SYSTEM_PROTECTED);
    return state;
}

bool is_secret(dom::element& element) {
    for (dom::element* node = &element; node; node = node->parent) {
        if (node->control_type() == control_type::password)
            return true;
    }
    return false;
}

// The dropdown must be the direct parent; a button deeper inside is not taken for the arrow.
bool is_combo_box_arrow(dom::element& element) {
    return element.parent && element.parent->control_type() == control_type::dropdown &&
           element.control_type() == control_type::button;
}

bool is_plain_element(dom::element& element) {
    const control_type type = element.control_type();
    return type == control_type::no_control || type == control_type::none || type == control_type::frame ||
           type == control_type::frame_set;
}

// Goes from what a control shows, to a lone text child, to the words of a link, item or cell, to
// the attributes. Each step gives way when its text is empty, so a name that is returned has at
// least one character.
std::optional<tool::ustring> accessible_name(dom::element& element) {
    if (std::optional<tool::ustring> name = name_by_content(element))
        return name;
    // A list item (or the like) that code made holds its text in a child, where the same markup holds it itself: it is
    // named by that text, as the markup is.
    if (dom::holds_lone_text_itself(element.tag) && is_plain_element(element) && element.child_count() == 1 &&
        element.children[0] && element.children[0]->tag == html::tag::text && !element.children[0]->text().empty())
        return element.children[0]->text();
    if (std::optional<tool::ustring> text = name_by_text(element))
        return text;
    // The first attribute with text wins: an img with alt="Logo" and name="pic" and no title is
    // named "Logo".
    for (const html::attr atom : {html::attr::title, html::attr::alt, html::attr::name}) {
        if (tool::ustring text = element.attributes.get(atom); !text.empty())
            return text;
    }
    return {};
}

// Goes by the role, not the tag, so a plain div with role="option" is named by its text just as a
// li is. A label has no row in the role tables and is therefore tested by tag.
bool is_named_by_text(dom::element& element) {
    if (element.tag == html::tag::label)
        return true;
    switch (accessible_role(element)) {
    case ROLE_SYSTEM_LINK:
    case ROLE_SYSTEM_PUSHBUTTON:
    case ROLE_SYSTEM_CHECKBUTTON:
    case ROLE_SYSTEM_RADIOBUTTON:
    case ROLE_SYSTEM_LISTITEM:
    case ROLE_SYSTEM_MENUITEM:
    case ROLE_SYSTEM_CELL:
    case ROLE_SYSTEM_PAGETAB: return true;
    default: return false;
    }
}

std::optional<tool::ustring> name_by_text(dom::element& element) {
    if (!is_plain_element(element) || is_secret(element) || !is_named_by_text(element))
        return {};
    tool::ustring text = element.inner_text();
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// A button's text already serves as its name, so it has no value. Check boxes and radio buttons do
// report theirs.
std::optional<tool::ustring> accessible_value(dom::element& element) {
    const control_type type = element.control_type();
    return type == control_type::no_control || type == control_type::button ? std::nullopt : value_text(element);
}

// Take a space, "ab", a space, a visible child, a space and "c", at positions 0 to 6. The pieces
// are the text 1 to 3, the child, and the text 6 to 6: white space cannot begin a run but stays at
// its end.
std::vector<text_piece> text_pieces(dom::element& container) {
    std::vector<text_piece> pieces;
    bool is_in_text = false;
    for (int position = 0; position <= container.last_position(); ++position) {
        if (!container.is_char_position(position)) {
            dom::element* const child = container.child_at_position(position);
            // A hidden child leaves is_in_text as it is, so the text after it extends the same
            // run, whose span then covers the child's position too.
            if (child && child->is_chain_visible()) {
                pieces.push_back({child});
                is_in_text = false;
            }
        } else if (is_in_text) {
            pieces.back().positions.last = position;
        } else if (!std::iswspace(container.char_at(position))) {
            pieces.push_back({nullptr, {position, position}});
            is_in_text = true;
        }
    }
    return pieces;
}

namespace {

/// The box of the character at a position of a text block, in the block's own coordinates: from the caret before it to
/// the caret after it. Empty where the caret after it is on the next line.
gfx::rect char_box(view& shown, dom::element& container, int offset) {
    // Carets at 10 and 18 give the columns 10 to 17, as the last column belongs to the box. Taking
    // the smaller and the larger keeps this right where text runs from right to left.
    const gfx::rect before = container.caret_rect(shown, {&container, offset});
    const gfx::rect after = container.caret_rect(shown, {&container, offset + 1});
    if (before.top != after.top)
        return {};
    return gfx::rect::from_spans({std::min(before.left, after.left), std::max(before.left, after.left) - 1},
                                 before.rows());
}

} // namespace

std::optional<text_piece> text_piece_at(dom::element& container, gfx::point point) {
    view* const shown = container.view();
    if (!shown)
        return {};
    // Caret places and character boxes are in the block's coordinates, so the point is brought
    // there once.
    const gfx::point inside = point - container.position_in_view();
    const dom::bookmark place = container.find_positioned_at(*shown, inside);
    if (place.element != &container)
        return {};
    // The position found is the caret's nearest the point: the character under the point is before it or after it.
    for (const int offset : {place.offset - 1, place.offset}) {
        // For a caret at 5, characters 4 and 5 are tried. A caret at 0 gives -1 first, which
        // is_char_position has to turn away before any box is asked for.
        if (!container.is_char_position(offset) || !char_box(*shown, container, offset).contains(inside))
            continue;
        // White space before a run belongs to no piece, so a point over it can pass through this
        // loop without an answer.
        for (const text_piece& piece : text_pieces(container)) {
            if (!piece.element && piece.positions.first <= offset && offset <= piece.positions.last)
                return piece;
        }
    }
    return {};
}

// The box is joined in the block's coordinates and moved into the view's at the end. Without a
// view the loop does not run, and the border box is the answer.
gfx::rect text_box_in_view(dom::element& container, gfx::span positions) {
    view* const shown = container.view();
    gfx::rect box;
    for (int offset = positions.first; shown && offset <= positions.last; ++offset) {
        if (container.is_char_position(offset) && !std::iswspace(container.char_at(offset)))
            box |= char_box(*shown, container, offset);
    }
    return box.empty() ? container.border_box_in_view() : box + container.position_in_view();
}

// The span of a run may cover hidden children; their positions are skipped, so "ab", a child and
// "c" read as "abc". White space at the start is kept.
tool::ustring text_at(const dom::element& container, gfx::span positions) {
    std::wstring text;
    for (int position = positions.first; position <= positions.last; ++position) {
        if (container.is_char_position(position))
            text += container.char_at(position);
    }
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    return text;
}

} // namespace view
