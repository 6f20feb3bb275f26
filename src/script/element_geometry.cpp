/*
 * Splits a measuring method's name at its hyphens and turns the words into one integer. For a box,
 * the second word picks a rectangle around the element's size and the third a side or extent of
 * it; for a position, the second word picks an origin and the first an axis.
 */
#include "script/element_geometry.h"

namespace css {
namespace {

gfx::rect named_box(view::view& view, dom::element& element, tool::wrange name) {
    const gfx::rect own(element.size);
    if (name == L"client")
        return element.scrollbar_client_rect(view);
    if (name == L"padding")
        return dom::grown(own, element.padding);
    if (name == L"border")
        return dom::grown(own, element.padding + element.border);
    if (name == L"margin")
        return dom::grown(own, element.outer_edges());
    // Content moves against the scroll position: scrolled down by 30, this box has its top at -30.
    if (name == L"content")
        return {-element.scroll_position(), element.content_extent(view).size()};
    return own;
}

std::optional<gfx::point> position_in(dom::element& element, tool::wrange space) {
    if (space == L"parent")
        return element.position;
    if (space == L"screen")
        return element.position_on_screen();
    if (space == L"root")
        return element.position_in_document();
    if (space == L"view")
        return element.position_in_view();
    return std::nullopt;
}

} // namespace

std::optional<int> box_measure(view::view& view, dom::element& element, tool::wrange name) {
    const tool::ustring_array words = tool::ustring(name).split('-');
    if (words.size() < 3)
        return std::nullopt;
    const gfx::rect box = named_box(view, element, words[1]);
    // With a width of 100, and 5 of padding and 2 of border on each side, "box-border-width" gives
    // 114.
    const std::pair<tool::wrange, int> measures[] = {
        {L"left", box.left}, {L"right", box.right},   {L"width", box.width()},
        {L"top", box.top},   {L"bottom", box.bottom}, {L"height", box.height()},
    };
    for (const auto& [word, pixels] : measures) {
        if (words[2] == word)
            return pixels;
    }
    return std::nullopt;
}

std::optional<int> position_measure(dom::element& element, tool::wrange name) {
    const tool::ustring_array words = tool::ustring(name).split('-');
    const auto position = words.size() < 2 ? std::nullopt : position_in(element, words[1]);
    if (!position)
        return std::nullopt;
    // Any first word but "x" gives y, so the caller checks the prefix beforehand.
    return words[0] == L"x" ? position->x : position->y;
}

} // namespace css
