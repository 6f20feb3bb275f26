/*
 * Draws two bars side by side, each a stack of horizontal lines over a background stack of fixed
 * size, with captions above and percentages below. A paint first reads colours, captions and
 * proportions from the element's attributes into a settings record, then refreshes the kept pair
 * of values, and only then draws. The pair is kept per element in a map behind a lock, so a paint
 * that finds just one of the two value attributes still shows the last whole pair. Detaching drops
 * it.
 */
#include "product_behaviors/performance_bars.h"

#include "platform/gdi.h"
#include "product_behaviors/color_text.h"
#include "tool/numbers.h"

#include <algorithm>
#include <string>

namespace product {
namespace {

constexpr int line_spacing = 3;
// Equal to lines_for(100), so at 100 percent the coloured lines cover the background lines
// exactly. It has to change together with percent_per_step.
constexpr int background_lines = 21;
constexpr int percent_per_step = 5;
constexpr UINT caption_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
constexpr UINT percentage_flags = DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;

struct settings {
    int bar_top = 49;
    int caption_gap = 0;
    double bar_width = 0.37;
    double bar_offset = 0.09;
    std::wstring overall_caption, kovd_caption;
    COLORREF background = RGB(171, 171, 171);
    COLORREF system = RGB(0, 255, 0);
    COLORREF tamber = RGB(255, 255, 0);
    COLORREF separator = RGB(39, 39, 39);
};

COLORREF color_setting(const element& chart, const char* name, COLORREF fallback) {
    const rgba base{GetRValue(fallback), GetGValue(fallback), GetBValue(fallback), 0};
    return color_attribute(chart, name, base).colorref();
}

// The attribute holds whole percent, so 37 becomes 0.37; the fallback is already a fraction and is
// not divided.
double fraction_attribute(const element& chart, const char* name, double fallback) {
    return chart.has_attribute(name) ? chart.int_attribute(name) / 100.0 : fallback;
}

settings read_settings(const element& chart) {
    settings read;
    read.overall_caption =
        chart.has_attribute("overallPercentCPULabel") ? chart.attribute("overallPercentCPULabel") : L"";
    read.kovd_caption = chart.has_attribute("kovdPercentCPULabel") ? chart.attribute("kovdPercentCPULabel") : L"";
    read.background = color_setting(chart, "-backgroundbar-color", read.background);
    read.system = color_setting(chart, "-systembar-color", read.system);
    read.tamber = color_setting(chart, "-tamberbar-color", read.tamber);
    read.separator = color_setting(chart, "-separatorbar-color", read.separator);
    read.bar_top = chart.int_attribute("bar-top", read.bar_top);
    read.caption_gap = chart.int_attribute("label-text-padding-top", read.caption_gap);
    read.bar_width = fraction_attribute(chart, "bar-width-percentage", read.bar_width);
    read.bar_offset = fraction_attribute(chart, "bar-offset-percentage", read.bar_offset);
    return read;
}

// Flat end caps matter: round or square ones would lengthen a geometric line by half the pen's
// width at both ends.
platform::gdi_object<HPEN> make_pen(COLORREF color, DWORD width) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return platform::gdi_object<HPEN>(
        ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, width, &brush, 0, nullptr));
}

void draw_line(HDC dc, int from_x, int to_x, int y) {
    MoveToEx(dc, from_x, y, nullptr);
    LineTo(dc, to_x, y);
}

/// The lines of a bar, from the bottom: the first below `base`, the others from `base` up. Only those inside the clip
/// box are drawn, so a huge value costs no more than 100.
void draw_bar_lines(HDC dc, int from_x, int to_x, int base, int count, const RECT& clip) {
    if (count <= 0)
        return;
    draw_line(dc, from_x, to_x, base + 1);
    // Counts the lines at base, base - 3, base - 6 and so on up to the clip's top: base 109 and
    // top 40 give 69 / 3 + 1 = 24, the last at y 40.
    const int visible = base >= clip.top ? (base - clip.top) / line_spacing + 1 : 0;
    for (int line = 0, lines = std::min(count - 1, visible); line < lines; ++line)
        draw_line(dc, from_x, to_x, base - line * line_spacing);
}

// A started step counts as a line: 0 or less gives none, 1 to 4 give one, 47 gives (47 - 2) / 5 +
// 1 = 10 and 100 gives 21. There is no upper limit, so 200 gives 41 lines that rise past the
// background.
int lines_for(int percent) {
    return percent > 0 ? (percent - percent % percent_per_step) / percent_per_step + 1 : 0;
}

std::wstring percentage_text(int percent) {
    return std::wstring(tool::int_to_text(percent).c_str()) + L"%";
}

void draw_text(HDC dc, const std::wstring& text, RECT box, UINT flags) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags);
}

} // namespace

void behavior_performance::detached(element_handle element) {
    const tool::critical_section_guard guard(lock_);
    values_.erase(element);
}

behavior_performance::values behavior_performance::read_values(element_handle handle) {
    const element chart(handle);
    const tool::critical_section_guard guard(lock_);
    values& kept = values_[handle];
    // A lone attribute changes nothing, so a new value is not paired with an older one. A first
    // paint without both leaves zeros and `known` false.
    if (chart.has_attribute("overallPercentCPU") && chart.has_attribute("kovdPercentCPU")) {
        kept.overall = chart.int_attribute("overallPercentCPU");
        kept.kovd = chart.int_attribute("kovdPercentCPU");
        kept.known = true;
    }
    return kept;
}

bool behavior_performance::on_draw(element_handle handle, std::uint32_t layer, HDC dc, const RECT& area) {
    if (layer != api::draw_layer::content)
        return false;
    const element chart(handle);
    const settings chosen = read_settings(chart);
    const values shown = read_values(handle);

    const int width = area.right - area.left;
    const int inset = static_cast<int>(width * 0.045);
    const int middle = area.left + width / 2;
    RECT left_box{area.left + inset, area.top + chosen.caption_gap, middle, area.top + (area.bottom - area.top) / 3};
    RECT right_box{middle, left_box.top, area.right - inset, left_box.bottom};
    // With the default fractions and a width of 200, offset is 18 and length 74: the left bar runs
    // from 18 to 92 and the right one from 107 to 181, counted from the area's left edge.
    const int offset = static_cast<int>(width * chosen.bar_offset);
    const int length = static_cast<int>(width * chosen.bar_width);
    const int left_from = area.left + offset, left_to = left_from + length;
    const int right_to = area.right - offset - 1, right_from = right_to - length;
    // In an area 180 high that starts at y 0, base is 60 + 49 = 109, and the background lines
    // reach from 110 up to 52.
    const int base = left_box.bottom + chosen.bar_top;

    const auto background_pen = make_pen(chosen.background, 1);
    const auto system_pen = make_pen(chosen.system, 1);
    const auto tamber_pen = make_pen(chosen.tamber, 1);
    // A separator colour of 0, which is black, means no separator: the pen stays null and the line
    // is skipped below.
    const auto separator_pen = chosen.separator != 0 ? make_pen(chosen.separator, 2) : nullptr;
    const platform::saved_dc_state saved(dc); // Deselects the pens before they go.
    SetTextAlign(dc, 0);
    const COLORREF text_color = GetTextColor(dc);
    draw_text(dc, chosen.overall_caption, left_box, caption_flags);
    SetTextColor(dc, chosen.tamber);
    draw_text(dc, chosen.kovd_caption, right_box, caption_flags);
    SetTextColor(dc, text_color);

    RECT clip{};
    GetClipBox(dc, &clip);
    SelectObject(dc, background_pen.get());
    // The background goes first, since the coloured lines lie at the same heights and have to
    // cover it.
    draw_bar_lines(dc, left_from, left_to, base, background_lines, clip);
    draw_bar_lines(dc, right_from, right_to, base, background_lines, clip);
    SelectObject(dc, system_pen.get());
    draw_bar_lines(dc, left_from, left_to, base, lines_for(shown.overall), clip);
    SelectObject(dc, tamber_pen.get());
    draw_bar_lines(dc, right_from, right_to, base, lines_for(shown.kovd), clip);

    // The caption boxes serve again for the percentages; with DT_BOTTOM their lower edge decides
    // where the text stands.
    left_box.bottom = right_box.bottom = area.bottom - 2;
    if (separator_pen) {
        SelectObject(dc, separator_pen.get());
        MoveToEx(dc, area.right - 1, area.bottom - 22, nullptr);
        LineTo(dc, area.left + 1, area.bottom - 22);
    }
    // Until a whole pair has come, the chart shows bare background bars and no percentages.
    if (shown.known) {
        draw_text(dc, percentage_text(shown.overall), left_box, percentage_flags);
        SetTextColor(dc, chosen.tamber);
        draw_text(dc, percentage_text(shown.kovd), right_box, percentage_flags);
    }
    return true;
}

} // namespace product
