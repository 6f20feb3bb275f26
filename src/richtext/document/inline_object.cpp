/*
 * Lays out and paints the images and renderer-drawn objects that sit in a line of text or float
 * beside it. Width and height attributes reach an image through its computed style, from which
 * layout derives a size and a baseline. Other objects take both from their renderer. Painting uses
 * the stored size and baseline, so layout has to run before it.
 */
#include "richtext/document/inline_object.h"

#include "css/values/keyword_text.h"
#include "gfx/graphics.h"
#include "richtext/document/document.h"
#include "richtext/document/size_attributes.h"
#include "tool/numbers.h"

namespace richtext {
namespace {

constexpr css::color shadow = css::system_color(COLOR_BTNSHADOW);
constexpr css::color light = css::system_color(COLOR_3DLIGHT);

// What stands in for a picture that is missing.
constexpr int stand_in_side = 20;
constexpr int alt_text_indent = 18;
constexpr int alt_text_room = 24;
constexpr gfx::pattern stand_in_pattern = {0xEE, 0xDD, 0xBB, 0x77, 0x77, 0xBB, 0xDD, 0xEE};

/// `length` scaled as `from` is to `to`.
int scaled(int length, int from, int to) {
    // The product is formed in 64 bits, so that two large lengths don't overflow before the cap
    // applies. A `from` of zero counts as 1.
    return static_cast<int>(std::min<long long>(1LL * length * to / std::max(from, 1), max_length_pixels));
}

/// The pixels of a width or height that doesn't depend on the line.
std::optional<int> own_pixels(const css::length& length, const style& look) {
    // Without a value the callers fall back on the natural size or on the proportions.
    if (!length.is_set() || length.is_percent() || length.is_share() || length.is_auto())
        return std::nullopt;
    return std::clamp(css::length_to_pixels(length, look.font_size, 0), 0, max_length_pixels);
}

ruler_edges image_edges(gfx::span extent, int natural_length) {
    return {{{extent, natural_length, 1}}, {extent, extent.length(), 1}};
}

// `measure` and `paint` share the label and the padding, so the text lands on the baseline that
// was measured. A label of 20 by 15 pixels makes a box of 26 by 17.
class placeholder_renderer final : public object_renderer {
public:
    extent measure(gfx::graphics& surface, const object_element& object) override {
        const gfx::size text = surface.text_extent(label_of(object));
        return {{text.width + 2 * padding.x, text.height + 2 * padding.y}, surface.text_metrics().ascent + padding.y};
    }

    void paint(gfx::graphics& surface, const object_element& object, const gfx::rect& area) override {
        surface.draw_frame_3d(area, shadow, light, css::rgb(255, 255, 204));
        surface.text_out(area.origin() + padding + gfx::point{0, surface.text_metrics().ascent}, label_of(object));
    }

private:
    static constexpr gfx::point padding = {3, 1};

    static tool::ustring label_of(const object_element& object) {
        return object.attributes().get_or_default(html::attr::value, L"?");
    }
};

} // namespace

void inline_object::paint(gfx::graphics& surface, paint_context&, gfx::point origin) {
    // The area is exactly as tall as the object, so an image finds no free height in it and isn't
    // shifted.
    paint_at(surface, {origin, size_}, height());
}

gfx::point inline_object::document_origin() const {
    // A float is placed in the block that holds its paragraph.
    const element* holder = is_floating() && parent() && parent()->parent() ? parent()->parent() : parent();
    return holder ? holder->document_origin() + position_ : position_;
}

element::intrinsic_widths inline_object::measure(gfx::graphics& surface) {
    layout_object(surface);
    // An object can't be broken across lines, so its narrowest and widest widths are the same.
    return {width(), width()};
}

void inline_object::layout_content(gfx::graphics& surface, int) {
    layout_object(surface);
}

// Images

void image_element::on_attributes_changed() {
    css::parse_alignment_wtext(alignment_, attributes_.get(html::attr::align));
    const tool::ustring source = attributes_.get(html::attr::src);
    if (source.empty())
        slot_ = {};
    else if (richtext::document* owner = document(); owner && source != bound_source_)
        slot_ = owner->image_by_url(source);
    // After a lookup that gave no slot this stays empty, so the next attribute change tries again.
    bound_source_ = slot_ ? source : tool::ustring();
}

void image_element::copy_properties(const element& source) {
    const auto& original = static_cast<const image_element&>(source);
    slot_ = original.slot_;
    // Copied along with the slot; otherwise the copy would look the same source up again.
    bound_source_ = original.bound_source_;
    alignment_ = original.alignment_;
}

void image_element::adjust_style(style& computed) const {
    take_length_attribute(*this, html::attr::width, computed.width);
    take_length_attribute(*this, html::attr::height, computed.height);
}

css::float_side image_element::float_side() const {
    return float_side_of(alignment_);
}

gfx::size image_element::image_size() const {
    const gfx::image* picture = image();
    return picture ? picture->size() : gfx::size();
}

gfx::size image_element::natural_size(gfx::graphics& surface) const {
    if (image())
        return image_size();
    const tool::ustring alt = attributes_.get(html::attr::alt);
    if (alt.empty())
        return {stand_in_side, stand_in_side};
    const gfx::size text = surface.text_extent(alt);
    return {text.width + alt_text_room, std::max(text.height, stand_in_side)};
}

// Zero for a float, and for a width that is no percentage or a negative one.
int image_element::percent_width() const {
    const css::length& declared = computed_style().width;
    return declared.is_percent() && !is_floating() ? std::max(declared.percentage(), 0) : 0;
}

// A declared pixel width wins. A height alone sets the width in proportion: a picture of 200 by
// 100 with a height of 50 becomes 100 wide. A percentage or automatic width counts as set, so it
// blocks this and the natural width is used.
void image_element::layout_object(gfx::graphics& surface) {
    const style& look = computed_style();
    const gfx::size natural = natural_size(surface);
    int own_width = natural.width;
    if (const auto declared = own_pixels(look.width, look))
        own_width = *declared;
    else if (const auto height = own_pixels(look.height, look); height && !look.width.is_set())
        own_width = scaled(natural.width, natural.height, *height);
    stretch_to(surface, own_width);
}

// A declared pixel height is kept even if it distorts the picture; otherwise the height follows
// the width, so 200 by 100 stretched to 300 becomes 150 high.
void image_element::stretch_to(gfx::graphics& surface, int new_width) {
    const style& look = computed_style();
    const gfx::size natural = natural_size(surface);
    const int proportional =
        new_width == natural.width ? natural.height : scaled(natural.height, natural.width, new_width);
    size_ = {new_width, own_pixels(look.height, look).value_or(proportional)};
    content_height_ = height();

    // The baseline is counted from the image's top. With no insets, a height of 100 and a font of
    // ascent 12 and height 16, it is 12 for top, 54 for middle, 96 for bottom, and 100 otherwise,
    // where the image stands on the line's baseline.
    const gfx::font_metrics font = surface.text_metrics();
    const int at_top = insets().top + font.ascent;
    switch (alignment_) {
    case css::alignment::top: baseline_ = at_top; break;
    case css::alignment::middle: baseline_ = at_top + (height() - font.height) / 2; break;
    case css::alignment::bottom: baseline_ = at_top + height() - font.height; break;
    default: baseline_ = height();
    }
}

void image_element::paint_at(gfx::graphics& surface, gfx::rect area, int line_baseline) {
    // Only an area taller than the image is narrowed to it. With a line baseline of 30, a
    // default-aligned image 20 high moves down by 10.
    if (const int free = area.height() - height(); free > 0) {
        switch (alignment_) {
        case css::alignment::top: break;
        case css::alignment::middle: area.top += free / 2; break;
        case css::alignment::bottom: area.top += free; break;
        default: area.top += line_baseline - height();
        }
        // The bottom edge is the last row inside the rectangle, hence the 1.
        area.bottom = area.top + height() - 1;
    }
    paint_background_and_borders(surface, area.origin());
    if (gfx::image* picture = image())
        surface.draw_image(area, picture);
    else
        paint_stand_in(surface, area);
}

void image_element::paint_stand_in(gfx::graphics& surface, const gfx::rect& area) const {
    if (area.width() > 1 && area.height() > 1)
        surface.draw_frame_3d(area, shadow, light, css::color_unset);
    surface.fill_pattern(area, shadow, stand_in_pattern);
    if (const tool::ustring alt = attributes_.get(html::attr::alt); !alt.empty())
        surface.draw_text({area.left + alt_text_indent, area.top, area.right, area.bottom}, DT_VCENTER | DT_SINGLELINE,
                          alt);
}

ruler_edges image_element::column_edges() const {
    return image_edges(document_content_rect().columns(), image_size().width);
}

ruler_edges image_element::row_edges() const {
    return image_edges(document_content_rect().rows(), image_size().height);
}

// Stores the width as an attribute, so that it comes back through `adjust_style` at layout. The
// index is ignored, and widths below 1 become 1.
bool image_element::resize_column(int, int new_width) {
    set_attribute(html::attr::width, tool::int_to_text(std::max(new_width, 1)));
    return true;
}

bool image_element::resize_row(int, int new_height) {
    set_attribute(html::attr::height, tool::int_to_text(std::max(new_height, 1)));
    return true;
}

// Object elements

std::unique_ptr<object_renderer> make_placeholder_renderer() {
    return std::make_unique<placeholder_renderer>();
}

// Takes ownership. The size comes from the renderer, so a new one needs a new layout.
void object_element::set_renderer(std::unique_ptr<object_renderer> renderer) {
    renderer_ = std::move(renderer);
    relayout();
}

void object_element::layout_object(gfx::graphics& surface) {
    // Without a renderer the last measured extent stays in force, and nothing is painted in its
    // place.
    if (renderer_)
        extent_ = renderer_->measure(surface, *this);
    size_ = extent_.size;
    baseline_ = extent_.baseline;
}

// Lowers the object until its baseline meets the line's: 20 against 14 moves it 6 pixels down. One
// whose baseline lies deeper than the line's stays at the top of the area.
void object_element::paint_at(gfx::graphics& surface, gfx::rect area, int line_baseline) {
    if (renderer_)
        renderer_->paint(surface, *this, {{area.left, area.top + std::max(line_baseline - baseline_, 0)}, size_});
}

} // namespace richtext
