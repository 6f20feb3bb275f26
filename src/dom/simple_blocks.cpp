/*
 * Supplies what sets the rule and the script element apart from a plain block. The rule turns its
 * attributes into lengths, margins and colors and has two caret places, one at each end. The
 * script element stores its text unchanged and offers it as a parsed value when its type is JSON.
 */
#include "dom/simple_blocks.h"

#include "css/values/keyword_text.h"
#include "dom/bookmark.h"
#include "tool/xjson.h"

namespace dom {

tool::handle<element> hr_element::clone() {
    return new hr_element(*this);
}

void hr_element::apply_presentational_attributes(dom::style& target) {
    // A percentage becomes a share, and the shares of the margins take what it leaves of the whole.
    css::length width;
    css::parse_length_wtext(width, attributes.get(html::attr::width));
    int free_share = 0;
    // A width of 30% becomes 30 shares, and one_share - 30 is left for the margins. The clamp
    // keeps that rest from going negative for widths above the whole.
    if (width.is_percent()) {
        width = css::length::share(std::clamp(width.percentage(), 0, css::one_share));
        free_share = css::one_share - width.value;
    }
    if (width.is_set())
        target.width = width;

    // A missing align centers the rule, but one that is present and reads as unset puts it at the
    // left.
    const auto alignment = attributes.contains(html::attr::align) ? attributes.get_align() : css::alignment::center;
    if (alignment == css::alignment::unset || alignment == css::alignment::left) {
        target.margins.left = css::length::px(0);
        target.margins.right = css::length::share(free_share);
    } else if (alignment == css::alignment::right) {
        target.margins.left = css::length::share(free_share);
        target.margins.right = css::length::px(0);
    } else {
        target.margins.left = css::length::share(free_share / 2);
        // The right margin takes the odd share: 35 free shares are split into 17 and 18, so none
        // is lost.
        target.margins.right = css::length::share(free_share - free_share / 2);
    }

    if (const css::color color = attributes.get_color(html::attr::color); color != css::color_unset) {
        target.background_colors.fill(color);
        target.border_widths = sides<css::length>::all(css::length::px(0));
    }

    css::length height;
    css::parse_length_wtext(height, attributes.get(html::attr::size));
    if (height.is_set())
        target.height = height;
}

bookmark hr_element::find_positioned_at(view::view&, gfx::point point) {
    // A point in the left half gives offset 0, one from the middle onwards gives 1.
    return {this, point.x >= size.width / 2 ? 1 : 0};
}

gfx::rect hr_element::caret_rect(view::view&, const bookmark& place) {
    constexpr int caret_width = 2;
    // At offset 1 the caret is moved in by its own width to stay inside the box: with width 100 it
    // starts at 98.
    return {{place.offset == 0 ? 0 : size.width - caret_width, 0}, {caret_width, size.height}};
}

tool::handle<element> script_element::clone() {
    return new script_element(*this);
}

bool script_element::append_text(std::wstring_view units) {
    edit_text() += units;
    return true;
}

tool::ustring script_element::inner_text() {
    return text();
}

bool script_element::set_value(const tool::value& value) {
    set_text_units(value.to_text());
    return true;
}

bool script_element::get_value(tool::value& value) {
    // If the text does not parse, value is still untouched and the plain block's answer is used.
    if (attributes.get(html::attr::type).matches(L"*/json")) {
        if (auto result = tool::xjson::parse(text())) {
            value = std::move(result.parsed);
            return true;
        }
    }
    return block::get_value(value);
}

} // namespace dom
