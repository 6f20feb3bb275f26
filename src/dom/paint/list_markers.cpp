// The numbers, bullets, images and tree lines that mark list items.

#include "css/paint/style_painting.h"
#include "dom/block.h"
#include "dom/text/line_room.h"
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

/// In decipoints.
int marker_font_size(const style& computed, int tenths_of_text) {
    css::length size = computed.list_marker_size;
    if (!size.is_set())
        return computed.font_size.value / millipoints_per_decipoint * tenths_of_text / 10;
    css::resolve_font_size(size, computed.font_size);
    return size.value / millipoints_per_decipoint;
}

/// A marker that is written: its text, and the font that it is written in.
struct written_marker {
    std::wstring text;
    gfx::font* font = nullptr;
};

/// The text of a number, bullet or character marker, of which the room inside the item and the painting agree.
std::optional<written_marker> written_marker_of(view::view& view, element& item, const style& computed) {
    const list_style_type type = computed.list_style_type;
    if (is_number(type)) {
        gfx::font* const font = item.font(view);
        gfx::font* const sized = computed.list_marker_size.is_set()
                                     ? gfx::font_cache::get_font(font->face_list(), marker_font_size(computed, 10),
                                                                 font->bold(), font->italic())
                                     : font;
        return written_marker{number_text(view, item, computed), sized};
    }
    if (is_bullet(type)) {
        const int size = marker_font_size(computed, bullet_tenths(type));
        return written_marker{std::wstring(bullet_text(type)),
                              gfx::font_cache::get_font(bullet_face, size, false, false)};
    }
    if (item.parent && type != list_style_type::tree_line && css::or_default(type) != list_style_type::none)
        return written_marker{marker_character(type), item.parent->font(view)};
    return std::nullopt;
}

side start_side(const style& computed) {
    return computed.is_rtl() ? side::right : side::left;
}

css::color marker_color(const style& computed) {
    return computed.list_marker_color != css::color_unset ? computed.list_marker_color : computed.color;
}

/// Whether a child takes part in the flow of lines of its parent: shown, neither floating nor positioned apart.
bool is_in_flow(view::view& view, element& child) {
    const dom::style& computed = child.computed_style(view);
    return child.layout_display(view) != css::display::none && !computed.is_floating() && !computed.is_out_of_flow();
}

/// The first child from `index` on that is in flow.
element* in_flow_child(view::view& view, const element& parent, int index) {
    for (int i = std::max(index, 0); i < parent.children.size(); ++i) {
        if (element* child = parent.children[i]; child && is_in_flow(view, *child))
            return child;
    }
    return nullptr;
}

/// Where a child's content lies in its parent's.
gfx::point shift_of(element& child) {
    return child.position + child.relative_offset();
}

/// The first line of text in an element, and the text block that holds it.
struct marker_line {
    text_block* holder = nullptr;
    gfx::point offset; ///< Of the holder's content, in the content coordinates of the element.
    line_box line;

    first_line box() const { return {offset.y + line.y, line.height, line.baseline}; }
};

/// The first line of a text block that holds more than floats and positioned children, which take no room in it.
const line_box* first_text_line(const text_block& text) {
    const int count = static_cast<int>(text.runs.size());
    for (const line_box& line : text.lines) {
        for (int i = std::max(line.first_run, 0); i <= line.last_run && i < count; ++i) {
            if (text.runs[i].kind < run_kind::floating)
                return &line;
        }
    }
    return nullptr;
}

/// The first line of text in `root` in the order of the document: in `root` itself when it is a text block, or else
/// in the first of its descendants in flow that holds one. Floats, positioned and hidden children hold none, and
/// neither do empty blocks, which the walk passes.
std::optional<marker_line> first_line_of(view::view& view, element& root) {
    element* node = &root;
    gfx::point offset;
    for (;;) {
        if (text_block* text = node->as_text_block()) {
            if (const line_box* line = first_text_line(*text))
                return marker_line{text, offset, *line};
        } else if (element* child = in_flow_child(view, *node, 0)) {
            node = child;
            offset += shift_of(*child);
            continue;
        }
        // Nothing here: on to the next sibling in flow, of this element or of the nearest ancestor that has one.
        for (;;) {
            if (node == &root || !node->parent)
                return std::nullopt;
            offset -= shift_of(*node);
            if (element* next = in_flow_child(view, *node->parent, node->index + 1)) {
                node = next;
                offset += shift_of(*next);
                break;
            }
            node = node->parent;
        }
    }
}

/// The nearest list item that holds `block`, itself included.
element* list_item_of(view::view& view, element& block) {
    for (element* node = &block; node; node = node->parent) {
        if (node->computed_style(view).display == css::display::list_item)
            return node;
    }
    return nullptr;
}

/// Whether the first line of `block` is the first line of text of `item`, which holds it: whether every child in flow
/// before it and before each block around it, up to the item, holds no line. `block` is being laid out; those before
/// it already are.
bool leads_item(view::view& view, element& block, element& item) {
    for (element* node = &block; node != &item; node = node->parent) {
        // The lines of a text block hold those of the inline elements in it.
        if (node->parent->as_text_block())
            return false;
        // From the nearest back, since that is where a line is most often found.
        const element& holder = *node->parent;
        for (int i = std::min(node->index, holder.children.size()) - 1; i >= 0; --i) {
            if (element* before = holder.children[i];
                before && is_in_flow(view, *before) && first_line_of(view, *before))
                return false;
        }
    }
    return true;
}

/// Paints the marker of one list item.
class marker_painter {
public:
    marker_painter(gfx::graphics& surface, view::view& view, element& item, gfx::point origin)
        : surface_(surface), view_(view), item_(item), style_(&item.computed_style(view)), origin_(origin),
          line_(first_line_of(view, item)) {}

    void paint(const gfx::rect& border_box);

private:
    bool is_inside() const { return style_->list_style_position == css::list_position::inside; }
    first_line line_box() const;
    int inside_start() const;
    int outer_marker_area() const;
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
    const std::optional<marker_line> line_;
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

    if (const std::optional<written_marker> written = written_marker_of(view_, item_, *style_))
        paint_text(written->text, written->font, beside);
    else if (item_.parent && style_->list_style_type == list_style_type::tree_line)
        paint_tree_lines();
}

int marker_painter::outer_marker_area() const {
    const side start = start_side(*style_);
    if (item_.margin[start] != 0 || !item_.parent)
        return item_.margin[start];
    return item_.parent->margin[start] != 0 ? item_.parent->margin[start] : item_.parent->padding[start];
}

first_line marker_painter::line_box() const {
    return line_ ? line_->box() : first_line{0, item_.outer_height(view_), item_.baseline(view_)};
}

/// Where the room that the first line leaves to an inside marker begins, in the item's content coordinates: at the
/// line's start edge, past the floats beside it.
int marker_painter::inside_start() const {
    if (!line_)
        return style_->is_rtl() ? item_.size.width - 1 : 0;
    const gfx::span room = line_room(*line_->holder).free_span(line_->line.y, line_->line.height);
    if (room.empty())
        return line_->offset.x;
    return line_->offset.x + (style_->is_rtl() ? room.last : room.first);
}

void marker_painter::paint_image(gfx::image& image, int area) const {
    const gfx::size size = image.size();
    int x = style_->is_rtl() ? item_.size.width - 1 : 0;
    if (is_inside())
        x = inside_start();
    else
        x += style_->is_rtl() ? (area - size.width) / 2 : -(size.width + area) / 2;
    const first_line line = line_box();
    surface_.draw_image({origin_ + gfx::point{x, line.top + (line.height - size.height) / 2}, size}, &image);
}

void marker_painter::paint_text(std::wstring_view text, gfx::font* font, const gfx::rect& beside) const {
    const first_line line = line_box();
    surface_.select_font(font);
    int x = origin_.x + inside_start();
    if (!is_inside()) {
        const int gap = surface_.text_metrics().ascent / 2;
        x = style_->is_rtl() ? beside.right + gap : beside.left - (surface_.text_width(text) + gap);
    }
    surface_.text_out({x, origin_.y + line.top + line.baseline}, text);
}

int marker_painter::first_line_middle() const {
    if (!line_)
        return item_.content_box().center().y;
    const first_line line = line_->box();
    return line.top + line.height - surface_.text_metrics().height / 2;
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

    // Only the line on which the marker stands leaves room for it: the first line of text of the item.
    if (computed->list_style_position != css::list_position::inside || !parent)
        return {};
    element* const item = list_item_of(view, *this);
    if (item ? !leads_item(view, *this, *item) : index != 0)
        return {};
    if (const gfx::image* image = image_of(computed->list_style_image); image && !image->nothing_to_draw())
        return {image->size().width + inside_marker_gap, image->size().height};

    // The room is that of the marker as it is painted: in the item's font, at its size.
    element& marked = item ? *item : *this;
    int width = 0;
    if (const std::optional<written_marker> written = written_marker_of(view, marked, marked.computed_style(view))) {
        gfx::graphics& surface = view.measure_graphics();
        surface.select_font(written->font);
        width = surface.text_width(written->text);
    }
    return {width + inside_marker_gap, line_outer_height(view)};
}

first_line element::first_line_box(view::view& view) {
    const std::optional<marker_line> line = first_line_of(view, *this);
    return line ? line->box() : first_line{0, outer_height(view), baseline(view)};
}

bool element::paints_list_marker_last(view::view& view) {
    if (!computed_style(view).has_list_marker())
        return false;
    const std::optional<marker_line> line = first_line_of(view, *this);
    return line && line->holder != this;
}

void element::draw_list_marker(gfx::graphics& surface, view::view& view, gfx::point origin,
                               const gfx::rect& border_box) {
    marker_painter(surface, view, *this, origin).paint(border_box);
}

} // namespace dom
