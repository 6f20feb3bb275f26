/*
 * Finds, reads and edits attributes in a flat list by linear search. The typed getters go through
 * `get`, so an absent attribute reaches their parsers as an empty text.
 */
#include "dom/attribute_list.h"

#include "css/values/keyword_text.h"
#include "css/values/length.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"

namespace dom {

tool::ustring attribute_list::get(html::attr atom) const {
    const tool::ustring* text = find(atom);
    return text ? *text : tool::ustring();
}

tool::ustring attribute_list::get_or_default(html::attr atom, std::wstring_view fallback) const {
    const tool::ustring* text = find(atom);
    return text ? *text : tool::ustring(fallback);
}

tool::string attribute_list::get_narrow(html::attr atom) const {
    return tool::narrow_url(get(atom).view());
}

int attribute_list::get_int(html::attr atom, int fallback) const {
    return int_of(get(atom), fallback);
}

int attribute_list::int_of(const tool::ustring& text, int fallback) {
    const auto number = tool::read_int(text.view(), tool::automatic_radix);
    // The index is in range because a number that does not cover the text leaves a character
    // behind it. "50%" gives 50 here, where `get_length` gives -50.
    return number && (number.covers(text) || text[number.length] == L'%') ? number.value : fallback;
}

int attribute_list::get_length(html::attr atom) const {
    int length = css::no_int_or_percent;
    css::parse_int_or_percent_wtext(length, get(atom));
    return length;
}

css::alignment attribute_list::get_align() const {
    // Starting as unset keeps that answer if the reader writes nothing.
    css::alignment alignment = css::alignment::unset;
    css::parse_halign_wtext(alignment, get(html::attr::align));
    return alignment;
}

css::color attribute_list::get_color(html::attr atom) const {
    css::color color = css::color_unset;
    css::parse_color_wtext(color, get(atom));
    return color;
}

tool::ustring& attribute_list::find_or_add(html::attr atom) {
    const auto found = std::ranges::find(items_, atom, &attribute_pair::atom);
    // The result refers into the list, so adding or removing attributes can invalidate it.
    return (found != items_.end() ? *found : items_.emplace_back(attribute_pair{atom, {}})).text;
}

bool attribute_list::remove(html::attr atom) {
    return erase_if(items_, [&](const attribute_pair& item) { return item.atom == atom; }) != 0;
}

attribute_pair attribute_list::remove_at(int index) {
    // The pair is moved out before the erase closes the gap. `index` must be in range, and later
    // attributes move down by one.
    attribute_pair removed = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return removed;
}

} // namespace dom
