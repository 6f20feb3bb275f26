#include "view/window_scroll_bars.h"

#include "view/host/window_queries.h"

#include <algorithm>
#include <cstdint>

namespace view {
namespace {

/// A client area that is smaller than this along either axis keeps its bars as they are: emptying them there would
/// give back the room that they took, and the next layout would bring them back, from one paint to the next forever.
constexpr int smallest_scrolled_extent = 2;

SCROLLINFO scroll_fields(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

int bar_position(HWND window, int bar) {
    SCROLLINFO info = scroll_fields(SIF_POS);
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

/// The page that a bar keeps of `wanted`: Windows cuts a page longer than the range down to the range.
std::int64_t kept_page(const SCROLLINFO& wanted) {
    const std::int64_t range = std::int64_t{wanted.nMax} - wanted.nMin + 1;
    return range > 0 ? std::min<std::int64_t>(wanted.nPage, range) : wanted.nPage;
}

/// Whether setting `wanted` would leave the bar as it is. Setting a bar redraws it even so, which costs much more.
bool bar_already(HWND window, int bar, const SCROLLINFO& wanted) {
    SCROLLINFO known = scroll_fields(SIF_RANGE | SIF_PAGE);
    if (!GetScrollInfo(window, bar, &known))
        return false;
    const bool needed = std::int64_t{wanted.nPage} <= std::int64_t{wanted.nMax} - wanted.nMin;
    const bool shown = needed || (wanted.fMask & SIF_DISABLENOSCROLL) != 0;
    return known.nMin == wanted.nMin && known.nMax == wanted.nMax &&
           (known.nPage == wanted.nPage || std::int64_t{known.nPage} == kept_page(wanted)) &&
           has_style(window, bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL) == shown;
}

void set_bar_position(HWND window, int bar, int position) {
    if (bar_position(window, bar) == position)
        return;
    SCROLLINFO info = scroll_fields(SIF_POS);
    info.nPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
}

gfx::size client_size(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return gfx::from_win32(client).size();
}

gfx::size set_bar(HWND window, int bar, gfx::span range, bool keep_visible) {
    const gfx::size client = client_size(window);
    if (client.width < smallest_scrolled_extent || client.height < smallest_scrolled_extent)
        return client;
    SCROLLINFO info = scroll_fields(SIF_RANGE | SIF_PAGE | (keep_visible ? SIF_DISABLENOSCROLL : 0));
    info.nMin = range.first;
    info.nMax = range.last;
    info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.width : client.height);
    if (bar_already(window, bar, info))
        return client;
    SetScrollInfo(window, bar, &info, TRUE);
    return client_size(window);
}

} // namespace

gfx::point get_scroll_positions(HWND window) {
    return window ? gfx::point{bar_position(window, SB_HORZ), bar_position(window, SB_VERT)} : gfx::point{};
}

void set_scroll_positions(HWND window, gfx::point positions) {
    set_bar_position(window, SB_VERT, positions.y);
    set_bar_position(window, SB_HORZ, positions.x);
}

void clear_scroll_bars(HWND window) {
    set_scroll_positions(window, {});
    const SCROLLINFO no_range = scroll_fields(SIF_RANGE | SIF_PAGE);
    for (const int bar : {SB_VERT, SB_HORZ})
        SetScrollInfo(window, bar, &no_range, TRUE);
}

gfx::size set_horizontal_scroll_bar(HWND window, gfx::span range, bool keep_visible) {
    return set_bar(window, SB_HORZ, range, keep_visible);
}

gfx::size set_vertical_scroll_bar(HWND window, gfx::span range, bool keep_visible) {
    return set_bar(window, SB_VERT, range, keep_visible);
}

gfx::size client_size_or(HWND window, gfx::size fallback) {
    if (!window)
        return {};
    const gfx::size client = client_size(window);
    return client.empty() ? fallback : client;
}

} // namespace view
