// The surface's text operations.

#include "gfx/device_font.h"
#include "gfx/graphics.h"
#include "gfx/script_string.h"

#include <ranges>
#include <utility>

namespace gfx {

namespace {

// Ampersands are drawn as they are instead of underlining the next character, and text may run
// outside the rectangle.
constexpr UINT plain_text_format = DT_NOPREFIX | DT_NOCLIP;

template <class Char>
int length_of(std::basic_string_view<Char> text) {
    return static_cast<int>(text.size());
}

// An empty view may carry a null pointer, so a literal stands in for it. If GDI fails, the zeroed
// extent is what comes back.
size measure(HDC dc, std::wstring_view text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.empty() ? L"" : text.data(), length_of(text), &extent);
    return from_win32(extent);
}

void put_text(HDC dc, point position, std::wstring_view text) {
    TextOutW(dc, position.x, position.y, text.data(), length_of(text));
}

/// A run that plain GDI measures and draws; the counterpart of `script_string`.
class text_run {
public:
    text_run(HDC dc, std::wstring_view text) : dc_(dc), text_(text) {}

    // Finds the character under `x` by binary search, which works because prefix widths do not
    // shrink as the prefix grows. With characters 10 wide, x = 17 falls in character 1; it is past
    // the middle at 15, so the answer is index 2, trailing. For x = 12 it is index 1, not
    // trailing.
    text_hit x_to_index(int x) const {
        if (x < 0)
            return {};
        const auto indexes = std::views::iota(0, length());
        const auto ends_before_x = [&](int index) { return prefix_width(index + 1) <= x; };
        const int index = static_cast<int>(std::ranges::partition_point(indexes, ends_before_x) - indexes.begin());
        // `x` lies at or beyond the end of the text, where there is no next character to measure.
        if (index == length())
            return {index, false};
        const bool trailing = x >= (prefix_width(index) + prefix_width(index + 1)) / 2;
        return {trailing ? index + 1 : index, trailing};
    }

    span index_range(int index) const {
        index = std::clamp(index, 0, length());
        const int left = prefix_width(index);
        const bool has_width = index < length() && text_[index] >= L' ';
        return {left, has_width ? prefix_width(index + 1) - 1 : left + 1};
    }

    // Draws the whole run first and the selected part again on top, offset by the width of the
    // text before it. Indexes outside the text are clamped, and an empty or reversed selection
    // leaves the plain text.
    void draw_selected(point top_left, int start, int end) const {
        if (text_.empty())
            return;
        put_text(dc_, top_left, text_);
        start = std::clamp(start, 0, length());
        end = std::clamp(end, 0, length());
        if (start >= end)
            return;
        // The surface's own record in `kept_` is not told of these changes, so they must be undone
        // when the scope ends. The opaque mode lets the highlight cover the glyphs drawn before.
        const scoped_text_color color(dc_, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const scoped_background_color background(dc_, GetSysColor(COLOR_HIGHLIGHT));
        const scoped_background_mode mode(dc_, OPAQUE);
        put_text(dc_, top_left + point{prefix_width(start), 0}, text_.substr(start, end - start));
    }

private:
    int length() const { return length_of(text_); }
    int prefix_width(int count) const { return measure(dc_, text_.substr(0, count)).width; }

    HDC dc_;
    std::wstring_view text_;
};

/// Calls `operation` with the run in the form that suits its direction.
template <class Operation>
auto with_run(HDC dc, std::wstring_view text, bool right_to_left, Operation operation) {
    // Both branches must return the same type. The run is a temporary, so the result of
    // `operation` must not refer to it.
    if (right_to_left && script_string::available())
        return operation(script_string(dc, text));
    return operation(text_run(dc, text));
}

} // namespace

// What a font remembers of its measurements holds for unscaled display contexts only.
bool graphics::measures_like_screen() {
    // The context is asked once and the answer kept, so the mapping mode should be settled before
    // the first call. Extra character spacing counts too, because it would be part of each
    // measured width.
    if (!measures_like_screen_) {
        measures_like_screen_ = !is_printer() && GetDeviceCaps(dc_, TECHNOLOGY) == DT_RASDISPLAY &&
                                GetMapMode(dc_) == MM_TEXT && GetGraphicsMode(dc_) == GM_COMPATIBLE &&
                                GetTextCharacterExtra(dc_) == 0;
    }
    return *measures_like_screen_;
}

device_font* graphics::shared_measurements() {
    return text_.font && measures_like_screen() ? text_.font->device_.get() : nullptr;
}

void graphics::select_font(font* font) {
    if (!font)
        return;
    const HFONT handle = font->handle(this);
    // With metrics already known, the GDI selection is put off: the handle waits in pending_font_
    // until realize_font, and a font replaced before then is never selected.
    if (handle && font->device_ && measures_like_screen()) {
        if (font != text_.font)
            text_ = {font, font->device_->screen_metrics()};
        pending_font_ = handle;
        return;
    }
    // A font still waiting from an earlier call must not displace this one later.
    pending_font_ = nullptr;
    if (current_font() != handle)
        select_font_handle(handle);
    else if (font == text_.font)
        return;
    // Set before shared_measurements is called, because that looks at text_.font.
    text_.font = font;
    const device_font* shared = shared_measurements();
    text_.metrics = shared ? shared->screen_metrics() : read_font_metrics(dc_);
}

void graphics::realize_font() const {
    // The pending handle is cleared as it is taken, so one request leads to at most one selection.
    if (const HFONT handle = std::exchange(pending_font_, nullptr); handle && current_font() != handle)
        select_font_handle(handle);
}

// The context is asked unless the surface knows, because hosts that draw on it may have selected a font of their own.
HGDIOBJ graphics::current_font() const {
    if (!kept_.font)
        kept_.font = GetCurrentObject(dc_, OBJ_FONT);
    return kept_.font;
}

void graphics::select_font_handle(HFONT handle) const {
    // After a failure the record is emptied, which makes current_font ask the context again.
    kept_.font = SelectObject(dc_, handle) ? handle : nullptr;
}

void graphics::make_transparent() {
    // SetBkMode returns 0 on failure; the flag then stays false and the next call tries again.
    if (!kept_.transparent)
        kept_.transparent = SetBkMode(dc_, TRANSPARENT) != 0;
}

font_metrics graphics::text_metrics() {
    // A height of 0 marks metrics that have not been read yet.
    if (text_.metrics.height == 0)
        text_.metrics = read_font_metrics(own_dc());
    return text_.metrics;
}

void graphics::set_text_color(css::color color) {
    make_transparent();
    text_color_ = resolve(color);
    // GDI is called only when the colour differs from the recorded one. A failed call clears the
    // record, so the same colour is tried again next time.
    if (kept_.text_color != text_color_)
        kept_.text_color = SetTextColor(dc_, text_color_) != CLR_INVALID ? std::optional(text_color_) : std::nullopt;
}

size graphics::text_extent(std::wstring_view text) {
    // A lone line break is given the width of a space.
    if (text == L"\n")
        text = L" ";
    device_font* shared = shared_measurements();
    if (const auto known = shared ? shared->known_extent(text) : std::nullopt)
        return *known;
    const size extent = measure(own_dc(), text);
    // The context may hold a font other than the shared one. Its measurements must not be stored,
    // since every user of the shared font would then get them.
    if (shared && current_font() == shared->handle())
        shared->remember_extent(text, extent);
    return extent;
}

size graphics::text_extent_narrow(std::string_view text) {
    if (text == "\n")
        text = " ";
    SIZE extent{};
    GetTextExtentPoint32A(own_dc(), text.empty() ? "" : text.data(), length_of(text), &extent);
    return from_win32(extent);
}

text_hit graphics::char_at_x(std::wstring_view text, int x, bool right_to_left) {
    return with_run(own_dc(), text, right_to_left, [x](const auto& run) { return run.x_to_index(x); });
}

span graphics::char_x_range(std::wstring_view text, int index, bool right_to_left) {
    // An index past the end is measured as the last character and then shrunk to its right edge:
    // for three characters 10 wide, index 3 gives 20 to 29 and then 29 to 29.
    const int last = length_of(text) - 1;
    span range = with_run(own_dc(), text, right_to_left,
                          [&](const auto& run) { return run.index_range(std::min(index, last)); });
    if (index > last)
        range.first = range.last;
    return range;
}

void graphics::draw_text(const rect& area, UINT format, std::wstring_view text) {
    if (text.empty())
        return;
    make_transparent();
    const HDC context = own_dc();
    // DrawText expects left, top alignment without position updates; TA_TOP is 0 and so stands for
    // all three.
    const scoped_text_align alignment(context, TA_TOP);
    RECT bounds = to_win32(area);
    DrawTextW(context, text.data(), length_of(text), &bounds, format | plain_text_format);
}

void graphics::draw_text_narrow(const rect& area, UINT format, std::string_view text) {
    if (text.empty())
        return;
    make_transparent();
    const HDC context = own_dc();
    const scoped_text_align alignment(context, TA_TOP);
    RECT bounds = to_win32(area);
    DrawTextA(context, text.data(), length_of(text), &bounds, format | plain_text_format);
}

void graphics::text_out(point baseline, std::wstring_view text) {
    if (!text.empty() && text[0] > L' ')
        put_text(own_dc(), baseline, text);
}

void graphics::text_out_narrow(point baseline, std::string_view text) {
    // `char` is signed on Windows: without the cast a byte such as 0xE9 would be negative and fail
    // the comparison.
    if (!text.empty() && static_cast<unsigned char>(text[0]) > ' ')
        TextOutA(own_dc(), baseline.x, baseline.y, text.data(), length_of(text));
}

bool graphics::draw_text_run(point baseline, std::wstring_view text, bool right_to_left) {
    if (text.empty())
        return true;
    const HDC context = own_dc();
    // The optional keeps the changed alignment alive until after the text is drawn, and is left
    // empty for left-to-right text. The reading order is added to the current flags, so baseline
    // alignment survives.
    std::optional<scoped_text_align> reading_order;
    if (right_to_left)
        reading_order.emplace(context, GetTextAlign(context) | TA_RTLREADING);
    put_text(context, baseline, text);
    return true;
}

void graphics::draw_text_selected(point top_left, std::wstring_view text, int start, int end, bool right_to_left) {
    const HDC context = own_dc();
    // Neither value sets a baseline flag, so `top_left` is the top of the text in both directions,
    // unlike in draw_text_run.
    const scoped_text_align alignment(context, right_to_left ? TA_RTLREADING : TA_TOP);
    with_run(context, text, right_to_left, [&](const auto& run) { run.draw_selected(top_left, start, end); });
}

} // namespace gfx
