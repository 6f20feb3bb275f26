// The numbers, bullets, images and tree lines that mark list items.

#include "css/paint/style_painting.h"
#include "dom/block.h"
#include "dom/text_block.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "tool/numbers.h"
#include "view/view.h"

#include <optional>

namespace dom {
namespace {

using css::list_style_type;

constexpr int least_marker_area = 10;

/// Between an inside marker and the text.
constexpr int inside_marker_gap = 8;

constexpr int millipoints_per_decipoint = 100;
constexpr int decipoints_per_point = 10;
constexpr char bullet_face[] = "Times New Roman";

bool is_number(list_style_type type) {
    return type >= list_style_type::decimal && type <= list_style_type::upper_alpha;
}

bool is_bullet(list_style_type type) {
    return type >= list_style_type::disc && type <= list_style_type::square;
}

std::wstring_view bullet_text(list_style_type type) {
    switch (type) {
    case list_style_type::disc: return L"\u25CF";
    case list_style_type::circle: return L"\u25CB";
    case list_style_type::square: return L"\u25A0";
    default: return {};
    }
}

/// The size of a bullet, in tenths of the size of the text.
/// The character that a custom marker's code stands for, in UTF-16.
std::wstring marker_character(list_style_type type) {
    const auto code = static_cast<std::uint32_t>(type);
    if (code < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(code));
    if (code > 0x10FFFF)
        return {};
    const std::uint32_t offset = code - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)), static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}

int bullet_tenths(list_style_type type) {
    return type == list_style_type::square ? 7 : 9;
}

tool::ustring numeral(list_style_type type, int number) {
    if (type == list_style_type::decimal || number < 1)
        return tool::int_to_text(number);
    const bool upper = type == list_style_type::upper_roman || type == list_style_type::upper_alpha;
    const bool roman = type == list_style_type::lower_roman || type == list_style_type::upper_roman;
    return tool::ustring::from_ansi(
        (roman ? tool::roman_numeral(number, upper) : tool::alpha_numeral(number, upper)).view());
}

std::wstring number_text(view::view& view, element& item, const style& computed) {
    const int number = item.parent ? item.parent->list_item_number(view, item) : 0;
    const std::wstring digits(numeral(computed.list_style_type, number).view());
    return computed.is_rtl() ? L"." + digits : digits + L".";
}

side start_side(const style& computed) {
    return computed.is_rtl() ? side::right : side::left;
}

css::color marker_color(const style& computed) {
    return computed.list_marker_color != css::color_unset ? computed.list_marker_color : computed.color;
}

/// The first line of the first text block on the path of first children that has one, with its top in the content
/// coordinates of `root`, wherever the block that holds it lies inside.
std::optional<first_line> first_line_of(element& root) {
    int block_top = 0;
    for (element* node = &root; node; node = node->element::child_at(0)) {
        if (node != &root)
            block_top += node->position.y + node->relative_offset().y;
        if (const text_block* text = node->as_text_block(); text && !text->lines.empty()) {
            const line_box& line = text->lines.front();
            return first_line{block_top + line.y, line.height, line.baseline};
        }
    }
    return std::nullopt;
}

/// Paints the marker of one list item.
class marker_painter {
public:
    marker_painter(gfx::graphics& surface, view::view& view, element& item, gfx::point origin)
        : surface_(surface), view_(view), item_(item), style_(&item.computed_style(view)), origin_(origin) {}

    void paint(const gfx::rect& border_box);

private:
    bool is_inside() const { return style_->list_style_position == css::list_position::inside; }
    int outer_marker_area() const;
    int marker_font_size(int tenths_of_text) const;
    void paint_image(gfx::image& image, int area) const;
    void paint_text(std::wstring_view text, gfx::font* font, const gfx::rect& beside) const;

    void paint_tree_lines() const;
    gfx::point tree_anchor() const;
    int first_line_middle() const;
    bool has_shown_sibling(element* (element::*step)() const) const;

    gfx::graphics& surface_;
    view::view& view_;
    element& item_;
    const style_handle style_;
    const gfx::point origin_;
};

void marker_painter::paint(const gfx::rect& border_box) {
    surface_.set_text_color(marker_color(*style_));
    gfx::font* const font = item_.font(view_);
    surface_.select_font(font);

    // With no room outside the item, the marker stands in its padding.
    const int outer_area = outer_marker_area();
    if (const tool::handle<gfx::image> image = image_of(style_->list_style_image))
        return paint_image(
            *image, std::max(outer_area != 0 ? outer_area : item_.padding[start_side(*style_)], least_marker_area));
    const gfx::rect beside = outer_area != 0 ? border_box : gfx::rect(origin_, item_.size);

    const list_style_type type = style_->list_style_type;
    if (is_number(type)) {
        gfx::font* const sized =
            style_->list_marker_size.is_set()
                ? gfx::font_cache::get_font(font->face_list(), marker_font_size(10), font->bold(), font->italic())
                : font;
        paint_text(number_text(view_, item_, *style_), sized, beside);
    } else if (is_bullet(type)) {
        const int size = marker_font_size(bullet_tenths(type));
        paint_text(bullet_text(type), gfx::font_cache::get_font(bullet_face, size, false, false), beside);
    } else if (item_.parent && type == list_style_type::tree_line) {
        paint_tree_lines();
    } else if (item_.parent && css::or_default(type) != list_style_type::none) {
        paint_text(marker_character(type), item_.parent->font(view_), beside);
    }
}

int marker_painter::outer_marker_area() const {
    const side start = start_side(*style_);
    if (item_.margin[start] != 0 || !item_.parent)
        return item_.margin[start];
    return item_.parent->margin[start] != 0 ? item_.parent->margin[start] : item_.parent->padding[start];
}

/// In decipoints.
int marker_painter::marker_font_size(int tenths_of_text) const {
    css::length size = style_->list_marker_size;
    if (!size.is_set())
        return style_->font_size.value / millipoints_per_decipoint * tenths_of_text / 10;
    css::resolve_font_size(size, style_->font_size);
    return size.value / millipoints_per_decipoint;
}

void marker_painter::paint_image(gfx::image& image, int area) const {
    const gfx::size size = image.size();
    int x = style_->is_rtl() ? item_.size.width - 1 : 0;
    if (!is_inside())
        x += style_->is_rtl() ? (area - size.width) / 2 : -(size.width + area) / 2;
    const first_line line = item_.first_line_box(view_);
    surface_.draw_image({origin_ + gfx::point{x, line.top + (line.height - size.height) / 2}, size}, &image);
}

void marker_painter::paint_text(std::wstring_view text, gfx::font* font, const gfx::rect& beside) const {
    const first_line line = item_.first_line_box(view_);
    surface_.select_font(font);
    int x = style_->is_rtl() ? beside.right : beside.left;
    if (!is_inside()) {
        const int gap = surface_.text_metrics().ascent / 2;
        x += style_->is_rtl() ? gap : -(surface_.text_width(text) + gap);
    }
    surface_.text_out({x, origin_.y + line.top + line.baseline}, text);
}

int marker_painter::first_line_middle() const {
    const auto line = first_line_of(item_);
    return line ? line->top + line->height - surface_.text_metrics().height / 2 : item_.content_box().center().y;
}

/// Where the item's branch ends, in its parent's coordinates: at its icon, or else beside its first line.
gfx::point marker_painter::tree_anchor() const {
    if (const auto icon = item_.image_layer_rect(view_, style_->foreground_layer))
        return item_.position + icon->center();
    const gfx::rect box = item_.border_box_in_parent();
    const int inset = item_.padding.top + item_.border.top + std::min(item_.margin.top, 0);
    return {style_->is_rtl() ? box.right : box.left, item_.position.y + first_line_middle() - inset};
}

bool marker_painter::has_shown_sibling(element* (element::*step)() const) const {
    for (element* sibling = (item_.*step)(); sibling; sibling = (sibling->*step)()) {
        if (sibling->layout_display(view_) != css::display::none)
            return true;
    }
    return false;
}

void marker_painter::paint_tree_lines() const {
    element& list = *item_.parent;
    const gfx::rect box = item_.border_box_in_parent();
    const gfx::point anchor = tree_anchor();
    const auto list_icon = list.image_layer_rect(view_, list.computed_style(view_).foreground_layer);
    const int beside_box = style_->is_rtl() ? box.right + list.padding.right / 2 : box.left - list.padding.left / 2;
    const int x = list_icon ? list_icon->center().x : beside_box;

    const int thickness = std::max(style_->list_marker_size.pixels_x(item_, 0), 1);
    const auto thickened = [&](int middle) {
        const int first = middle - (thickness - 1) / 2;
        return gfx::span{first, first + thickness - 1};
    };
    const auto fill = [&](gfx::span columns, gfx::span rows) {
        css::fill_line(surface_, gfx::rect::from_spans(columns, rows) + (origin_ - item_.position),
                       marker_color(*style_), style_->list_marker_style);
    };

    // The first item of a list with an icon is that icon's caption: the trunk starts at it.
    const bool is_caption = list_icon && !has_shown_sibling(&element::previous_sibling);
    fill(thickened(x),
         {is_caption ? anchor.y : box.top, has_shown_sibling(&element::next_sibling) ? box.bottom : anchor.y});
    if (!is_caption)
        fill({std::min(x, anchor.x), std::max(x, anchor.x)}, thickened(anchor.y));
}

} // namespace

int block::list_item_number(view::view& view, element& item) {
    const list_style_type type = css::or_default(item.computed_style(view).list_style_type);
    std::int64_t number = attributes.get_int(html::attr::start, 1) - std::int64_t{1};
    int counted = 0;
    for (int i = std::min(item.index, children.size() - 1); i >= 0; --i) {
        const tool::handle<element> sibling = element::child_at(i);
        if (!sibling)
            continue;
        const dom::style& computed = sibling->computed_style(view);
        if (computed.display != css::display::list_item || css::or_default(computed.list_style_type) != type)
            break;
        const bool is_known = last_numbered_ && last_numbered_->index == i;
        if (const int value = is_known ? last_numbered_->number : sibling->attributes.get_int(html::attr::value, 0);
            is_known || value != 0) {
            number = value;
            break;
        }
        ++counted;
    }

    const int result = static_cast<int>(std::clamp<std::int64_t>(number + counted, INT_MIN, INT_MAX));
    if (last_numbered_)
        last_numbered_ = {item.index, result};
    return result;
}

void element::list_marker_extent(gfx::rect& box) {
    const dom::style& computed = computed_style();
    if (computed.display != css::display::list_item || !parent)
        return;
    const side start = start_side(computed);
    edges room;
    room[start] = std::max((parent->padding + parent->margin + padding + margin)[start], least_marker_area);
    box = grown(box, room);
}

gfx::size element::inside_marker_size(view::view& view) {
    const style_handle computed = &computed_style(view);
    if (computed->text_indent.is_set())
        return {computed->text_indent.pixels_x(*this, size.width), line_outer_height(view)};

    // The first line of an item is its own, or that of its first child.
    const bool is_item = computed->display == css::display::list_item;
    if (computed->list_style_position != css::list_position::inside || !parent || (!is_item && index != 0))
        return {};
    if (const gfx::image* image = image_of(computed->list_style_image); image && !image->nothing_to_draw())
        return {image->size().width + inside_marker_gap, image->size().height};

    const list_style_type type = computed->list_style_type;
    int width = 0;
    if (is_number(type)) {
        const std::wstring text = number_text(view, is_item ? *this : *parent, *computed);
        width = element_measure_graphics(view, *this).text_width(text);
    } else if (is_bullet(type)) {
        gfx::graphics& surface = view.measure_graphics();
        surface.select_font(
            gfx::font_cache::get_font(bullet_face, bullet_tenths(type) * decipoints_per_point, false, false));
        width = surface.text_width(bullet_text(type));
    }
    return {width + inside_marker_gap, line_outer_height(view)};
}

first_line element::first_line_box(view::view& view) {
    return first_line_of(*this).value_or(first_line{0, outer_height(view), baseline(view)});
}

void element::draw_list_marker(gfx::graphics& surface, view::view& view, gfx::point origin,
                               const gfx::rect& border_box) {
    marker_painter(surface, view, *this, origin).paint(border_box);
}

} // namespace dom
