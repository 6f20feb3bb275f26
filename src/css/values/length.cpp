/*
 * Turns style lengths into whole pixels, and font sizes into thousandths of a point. Physical and
 * font-relative units first become millipoints, which the screen's dpi then scales to pixels; px
 * values, percentages and keywords take shorter paths. Em and ex read the font size's raw value as
 * millipoints, so a font size has to pass through resolve_font_size before other lengths are
 * measured against it, and a parent's before its child's. Products are formed in 64 bits and
 * narrowed by clamping.
 */
#include "css/values/length.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gfx/graphics.h"
#include "gfx/theme/theme_renderer.h"

namespace css {

namespace {

// Physical and font-relative lengths become pixels by way of millipoints, thousandths of a point.
using millipoints = std::int64_t;

constexpr int points_per_inch = 72;
constexpr int points_per_pica = 12;
constexpr millipoints millipoints_per_inch = 1000 * points_per_inch;
constexpr int millipoints_per_decipoint = 100;

/// The sizes of xx-small to xx-large, in tenths of a point.
constexpr std::array<int, 7> keyword_font_sizes = {75, 100, 120, 140, 180, 240, 360};

// Clamps before the cast, so a number outside the int range becomes the nearest limit instead of
// wrapping.
int saturated(std::int64_t number) {
    using limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(number, limits::min(), limits::max()));
}

/// Halves round away from zero.
std::int64_t rounded_quotient(std::int64_t dividend, std::int64_t divisor) {
    // Integer division truncates toward zero, so the half added must carry the dividend's sign: 7
    // / 2 gives 4 and -7 / 2 gives -4. The divisor must be positive.
    return (dividend + (dividend < 0 ? -divisor : divisor) / 2) / divisor;
}

// The value counts thousandths of its unit, so 2540 in cm gives 2540 * 7200 / 254 = 72000
// millipoints, one inch. Units that need a font, a base or a theme give nullopt.
std::optional<millipoints> physical_size(const length& source) {
    const std::int64_t value = source.value;
    switch (source.unit) {
    case length_unit::in: return value * points_per_inch;
    case length_unit::cm: return rounded_quotient(value * points_per_inch * 100, 254);
    case length_unit::mm: return rounded_quotient(value * points_per_inch * 100, 2540);
    case length_unit::pt: return value;
    case length_unit::pc: return value * points_per_pica;
    default: return std::nullopt;
    }
}

// With a font size of 12000 (12pt), 1500 em gives 18000 millipoints and 1500 ex half of that.
std::optional<millipoints> size_in_points(const length& source, const length& font_size) {
    switch (source.unit) {
    case length_unit::em: return std::int64_t{font_size.value} * source.value / 1000;
    case length_unit::ex: return std::int64_t{font_size.value} * source.value / 2000;
    default: return physical_size(source);
    }
}

// At 96 dpi, 12000 millipoints give 12000 * 96 / 72000 = 16 pixels.
int to_pixels(millipoints size) {
    return saturated(rounded_quotient(size * gfx::screen_dpi(), millipoints_per_inch));
}

/// What a length gives an element: sizes, edges and offsets alike stay within `largest_element_pixels`, so that an
/// offset added to a position and a size makes no edge that leaves the int range.
int element_pixels(std::int64_t pixels) {
    return static_cast<int>(std::clamp<std::int64_t>(pixels, -largest_element_pixels, largest_element_pixels));
}

std::optional<int> keyword_pixels(const length& source) {
    using gfx::theme_renderer;
    switch (static_cast<length_keyword>(source.value)) {
    case length_keyword::thin: return 1;
    case length_keyword::medium: return 2;
    case length_keyword::thick: return 3;
    case length_keyword::system_scrollbar_height: return theme_renderer::instance()->hscrollbar_height();
    case length_keyword::system_scrollbar_width: return theme_renderer::instance()->vscrollbar_width();
    case length_keyword::system_small_icon_height: return theme_renderer::instance()->small_icon_box_height();
    case length_keyword::system_small_icon_width: return theme_renderer::instance()->small_icon_box_width();
    case length_keyword::system_border_width: return theme_renderer::instance()->border_width();
    case length_keyword::system_3d_border_width: return theme_renderer::instance()->border_width_3d();
    default: return std::nullopt;
    }
}

millipoints keyword_font_size(std::int64_t index) {
    // Clamping the index makes steps past either end of the table stay at its smallest or largest
    // size.
    return keyword_font_sizes[std::clamp<std::int64_t>(index, 0, keyword_font_sizes.size() - 1)] *
           millipoints_per_decipoint;
}

/// Steps from the first keyword size that is not below the parent's.
millipoints stepped_font_size(const length& parent_size, int step) {
    const auto first = keyword_font_sizes.begin();
    // The search leaves out the last entry, so a parent above every size still lands on a valid
    // index, the last. A 13pt parent (130) starts at 140: one step up gives 18pt, one step down
    // 12pt.
    const auto from =
        std::lower_bound(first, keyword_font_sizes.end() - 1, parent_size.value / millipoints_per_decipoint);
    return keyword_font_size(from - first + step);
}

millipoints font_size_in_points(const length& size, const length& parent_size) {
    switch (size.unit) {
    case length_unit::px: return rounded_quotient(size.value * millipoints_per_inch, gfx::screen_dpi());
    case length_unit::percent: return size.percent_of(parent_size.value);
    case length_unit::step: return stepped_font_size(parent_size, size.value);
    case length_unit::keyword:
        // Inherit is tested first, since the table lookup would clamp it to some keyword size.
        return size.is_inherit()
                   ? parent_size.value
                   : keyword_font_size(std::int64_t{size.value} - static_cast<int>(length_keyword::xx_small));
    default: return size_in_points(size, parent_size).value_or(parent_size.value);
    }
}

} // namespace

length length::percent(int percentage, percent_basis basis) {
    using limits = std::numeric_limits<std::int16_t>;
    const int clamped = std::clamp<int>(percentage, limits::min(), limits::max());
    // The basis fills the upper 16 bits and the percentage the lower 16. Without the mask, the
    // sign bits of a negative percentage would overwrite the basis.
    return {length_unit::percent, static_cast<int>(basis) << 16 | (clamped & 0xFFFF)};
}

int length::percent_of(int base) const {
    return saturated(std::int64_t{percentage()} * base / 100);
}

std::size_t length::hash() const {
    // Going through uint32_t keeps a negative value from sign-extending into the unit's bits. The
    // script object counts by its address, not its content.
    const auto bits = static_cast<std::size_t>(unit) << 32 | static_cast<std::uint32_t>(value);
    return bits ^ std::hash<tool::object*>()(script.get());
}

// Em, ex and percentages have nothing to be measured against here, so they give the fallback.
int length::absolute_pixels(int fallback) const {
    switch (unit) {
    case length_unit::px: return element_pixels(value);
    case length_unit::step: return 0;
    case length_unit::keyword: return keyword_pixels(*this).value_or(fallback);
    default: break;
    }
    const auto size = physical_size(*this);
    return size ? element_pixels(to_pixels(*size)) : fallback;
}

int length_to_pixels(const length& source, const length& font_size, int base) {
    if (source.is_percent())
        return element_pixels(source.percent_of(base));
    const auto size = size_in_points(source, font_size);
    return size ? element_pixels(to_pixels(*size)) : source.absolute_pixels();
}

void resolve_length_points(length& target, const length& font_size) {
    if (target.is_px() || target.is_percent() || target.is_share() || target.is_auto() ||
        target.is(length_keyword::none))
        return;

    // This division truncates where to_pixels rounds: at 96 dpi, 11pt gives 14 here and 15 there.
    if (const auto size = size_in_points(target, font_size))
        target = length::px(saturated(*size * gfx::screen_dpi() / millipoints_per_inch));
    else if (target.unit == length_unit::keyword || target.unit == length_unit::step)
        target = length::px(target.absolute_pixels(1));
    else
        target = {};
}

// The result is in points whatever the unit was, so resolving it again changes nothing.
void resolve_font_size(length& font_size, const length& parent_size) {
    font_size = length::pt(saturated(font_size_in_points(font_size, parent_size)));
}

} // namespace css
