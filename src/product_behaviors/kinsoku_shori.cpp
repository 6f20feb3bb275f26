#include "product_behaviors/kinsoku_shori.h"

#include "product_behaviors/element.h"
#include "tool/numbers.h"

#include <algorithm>
#include <array>

namespace product {
namespace {

constexpr const char* updated_attribute = "updated";

constexpr auto no_line_start = [] {
    std::array<wchar_t, 77> set{
        0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019,
        0x3017, 0x301F, 0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5,
        0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045,
        0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
    };
    std::size_t next = 45;
    for (wchar_t small_kana = 0x31F0; small_kana <= 0x31FF; ++small_kana)
        set[next++] = small_kana;
    for (const wchar_t mark : {0x3005, 0x303B, 0x2010, 0x30A0, 0x2013, 0x301C, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048,
                               0x2049, 0x003A, 0x003B, 0x3002, 0x002E})
        set[next++] = mark;
    return set;
}();

constexpr std::array<wchar_t, 22> no_line_end{
    0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3018, 0x3016,
    0x301D, 0x2018, 0x201C, 0xFF5F, 0x00AB, 0x2014, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035,
};

constexpr std::array<wchar_t, 3> kana_tails{0x304B, 0x3093, 0x3058};

bool is_in(wchar_t unit, const auto& set) {
    return std::ranges::find(set, unit) != set.end();
}

bool splits_pair(std::wstring_view text, std::size_t at) {
    return at > 0 && at < text.size() && IS_HIGH_SURROGATE(text[at - 1]) && IS_LOW_SURROGATE(text[at]);
}

/// The widest end p in (start, end] for which [start, p) fits, or start when none does. Widths grow with p.
std::size_t last_fitting_end(std::wstring_view text, std::size_t start, std::size_t end, int width,
                             const std::function<int(std::wstring_view)>& measure) {
    std::size_t low = start, high = end;
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (measure(text.substr(start, middle - start)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int measure_in(HDC dc, std::wstring_view text) {
    RECT box{};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_NOPREFIX);
    return box.right;
}

bool is_marked_for_wrap(const element& target) {
    const wchar_t* mark = target.attribute(updated_attribute);
    return mark && tool::to_int(mark) != 0;
}

} // namespace

bool kinsoku_break_allowed(wchar_t before, wchar_t after) {
    return !is_in(before, no_line_end) && !is_in(after, no_line_start);
}

bool kinsoku_kana_tail(wchar_t before, wchar_t after) {
    return before >= 0x4E00 && before <= 0x9FFF && is_in(after, kana_tails);
}

std::wstring kinsoku_break_lines(std::wstring text, int width, const std::function<int(std::wstring_view)>& measure) {
    if (measure(text) <= width)
        return text;
    std::size_t start = 0;
    std::size_t end = std::min(text.find(L'\n'), text.size());
    for (;;) {
        std::size_t next = end;
        bool broke = false;
        if (start < end && measure(std::wstring_view(text).substr(start, end - start)) > width) {
            // Every shorter end fits too, so only the rules decide among them.
            for (std::size_t at = last_fitting_end(text, start, end, width, measure); at > start; --at) {
                const wchar_t before = text[at - 1], after = at < text.size() ? text[at] : L'\0';
                if (splits_pair(text, at) || (at < text.size() && !kinsoku_break_allowed(before, after)) ||
                    kinsoku_kana_tail(before, after))
                    continue;
                text.insert(at, L"\r\n");
                next = at + 2;
                broke = true;
                break;
            }
        }
        if (next >= text.size())
            return text;
        start = next;
        end = std::min(text.find(L'\n', broke ? next : next + 1), text.size());
    }
}

void behavior_kinsoku_shori::attached(element_handle handle) {
    // Widths are those of the element's font, which its content paint selects.
    const element self(handle);
    self.set_attribute(updated_attribute, L"1");
    self.update();
}

bool behavior_kinsoku_shori::unpack_draw(element_handle handle, api::draw_params& params) {
    const element self(handle);
    if (params.layer != api::draw_layer::content || !is_marked_for_wrap(self))
        return false;
    const RECT box = self.location(api::location_area::content_box | api::location_origin::window);
    if (box.right == 0)
        return false;
    self.remove_attribute(updated_attribute);
    const std::wstring text = self.inner_text();
    if (text.empty())
        return false;
    const std::wstring wrapped = kinsoku_break_lines(
        text, box.right - box.left, [&](std::wstring_view part) { return measure_in(params.dc, part); });
    if (wrapped == text)
        return false;
    // The layout being painted is that of the old text, so this paint shows the new lines by itself, in the font and
    // colour that the engine selected, and the engine lays them out for the next.
    self.set_text(wrapped);
    self.update(true);
    const int mode = SetBkMode(params.dc, TRANSPARENT);
    const UINT alignment = SetTextAlign(params.dc, 0);
    RECT area = params.area;
    DrawTextW(params.dc, wrapped.c_str(), static_cast<int>(wrapped.size()), &area, DT_NOPREFIX);
    SetTextAlign(params.dc, alignment);
    SetBkMode(params.dc, mode);
    return true;
}

} // namespace product
