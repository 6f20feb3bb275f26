/*
 * Gives an image element its picture, its sizes and its painting. While the style is computed, the
 * attributes are turned into style values and the picture is looked up in the document or
 * requested from the view; requested data comes back through on_data_arrived, which may run inside
 * that very request. The size methods build on one chain: the foreground image gives the natural
 * size, and the style's lengths turn that into the used size, which layout, measuring and baseline
 * ask for. Painting adds a hatched box as long as an expected image is missing.
 */
#include "dom/image_element.h"

#include "css/values/keyword_text.h"
#include "dom/layout/page_breaks.h"
#include "dom/text/text_painter.h"
#include "gfx/codecs/codecs.h"
#include "gfx/graphics.h"
#include "tool/numbers.h"
#include "view/view.h"

namespace dom {
namespace {

// The box that stands in for a missing image.
constexpr gfx::size placeholder_size{20, 20};
// Added once to the width of the text, so it covers both sides together.
constexpr int alt_text_margins = 24;
constexpr css::color hatch_color = css::rgb(0xD0, 0xD0, 0xD0);
constexpr gfx::pattern hatch_pattern = {0xEE, 0xDD, 0xBB, 0x77, 0x77, 0xBB, 0xDD, 0xEE};

/// A text without a number leaves `length` as it is.
void read_dimension(const attribute_list& attributes, html::attr atom, css::length& length) {
    const tool::string text = attributes.get_narrow(atom);
    // The first parse just finds out whether there is a number at all. The second returns a
    // percentage as a negative number, so "50%" arrives as -50 and becomes 50 percent, while "50"
    // becomes 50 pixels.
    int number = css::no_long_text;
    css::parse_long_text(number, text);
    if (number == css::no_long_text)
        return;
    css::parse_int_or_percent_text(number, text);
    // The lower bound keeps the negation from overflowing: INT_MIN has no positive counterpart in
    // an int.
    length = number < 0 ? css::length::percent(-std::max(number, -INT_MAX)) : css::length::px(number);
}

/// `length` in the ratio of `numerator` to `denominator`.
int scaled(int length, int numerator, int denominator) {
    // The product is taken in 64 bits, as two large ints would overflow, and a zero denominator
    // counts as 1. Half the int range as a limit leaves callers room to add edges to the result.
    // For example, 200 in the ratio 300 to 400 is 150.
    const std::int64_t exact = std::int64_t{length} * numerator / std::max(denominator, 1);
    return static_cast<int>(std::clamp<std::int64_t>(exact, INT_MIN / 2, INT_MAX / 2));
}

bool is_intrinsic(const css::length& length) {
    return length.is_min_intrinsic() || length.is_max_intrinsic();
}

} // namespace

void apply_embedding_attributes(const attribute_list& attributes, style& target) {
    // Goes by the order of the list, and attributes of other names are passed over.
    for (const auto& [atom, text] : attributes) {
        const auto pixels = [&] { return css::length::px(tool::to_int(text.view())); };
        if (atom == html::attr::vspace) {
            target.margins.top = target.margins.bottom = pixels();
        } else if (atom == html::attr::hspace) {
            target.margins.left = target.margins.right = pixels();
        } else if (atom == html::attr::border) {
            // A frame of that width; "0" takes the frame away and leaves its style to the style sheets.
            target.border_widths = sides<css::length>::all(pixels());
            if (target.border_widths.left.value > 0)
                target.border_styles = sides<css::border_style>::all(css::border_style::solid);
        } else if (atom == html::attr::align) {
            // Left and right take the element out of the line as a float. Other values are
            // vertical alignments and go into the style as parsed, without touching the float
            // side.
            css::alignment alignment = css::alignment::unset;
            css::parse_alignment_wtext(alignment, text);
            if (alignment == css::alignment::left)
                target.float_side = css::float_side::left;
            else if (alignment == css::alignment::right)
                target.float_side = css::float_side::right;
            else
                target.vertical_align = alignment;
        }
    }
}

// The block's attributes come first, so what is read here replaces what they set in the same
// fields.
void image_element::apply_presentational_attributes(dom::style& target) {
    block::apply_presentational_attributes(target);
    if (tag == html::tag::picture)
        request_own_image();
    else if (attributes.contains(html::attr::src))
        take_document_image(target);

    read_dimension(attributes, html::attr::width, target.width);
    read_dimension(attributes, html::attr::height, target.height);
    if (!attributes.get(html::attr::bgcolor).empty())
        target.background_colors.fill(attributes.get_color(html::attr::bgcolor));
    apply_embedding_attributes(attributes, target);
}

void image_element::take_document_image(dom::style& target) {
    view::document* owner = document();
    if (!owner)
        return;
    target.foreground_layer.image =
        owner->image_ref_for(attributes.get_narrow(html::attr::src), attribute_source(html::attr::src), true);
    // The document learns of each change of the source, so that it can give up an image that no picture shows.
    const dom::image_ref& image = target.foreground_layer.image;
    const tool::string address = image.is_set() ? tool::map_entry_key(image) : tool::string();
    // The serial tells whether the document that counted the last address is still the owner.
    const std::uint64_t counted_in = owner->resource_owner().serial();
    // This runs again with each computed style, so the document is told just when the address or
    // the document itself has changed. After a move to another document the old address is given
    // as empty, because the new owner never counted it.
    if (address != source_address_ || counted_in != source_document_) {
        owner->image_source_changed(counted_in == source_document_ ? source_address_ : tool::string(), address);
        source_address_ = address;
        source_document_ = counted_in;
    }
    if (image_of(target.foreground_layer.image))
        erase_state(element_state::incomplete);
    else
        store_state(element_state::incomplete);
}

void image_element::request_own_image() {
    view::view* view = this->view();
    // Forgetting the address together with the image matters: if the same source is set again
    // later, it differs from the empty one and is requested anew.
    if (!view || !is_loaded()) {
        own_image_ = nullptr;
        requested_url_.clear();
        return;
    }

    tool::string url = document()->resolve_url(attributes.get_narrow(html::attr::src));
    url.replace_char('\\', '/');
    // Stores the new address and compares it with the previous one in a single step. The address
    // is stored before the request goes out, so computing the style again with the same source
    // does not ask twice.
    if (std::exchange(requested_url_, url) == url)
        return;
    const auto request = tool::make_handle<view::data_request>(url, view::data_kind::image);
    request->requesting_element = this;
    // Set just for the duration of the call, so that on_data_arrived can tell data delivered
    // within it from data that comes later and needs an update of its own.
    is_requesting_ = true;
    view->request_and_deliver(*request);
    is_requesting_ = false;
}

bool image_element::on_data_arrived(view::view& view, view::data_request& request) {
    if (request.kind != view::data_kind::image)
        return false;

    // Data that can't be decoded leaves own_image_ empty: foreground_image then falls back to the
    // style's image, and the element's state stays as it was.
    own_image_ = gfx::decode_image(request.data, request.url, {}, view.image_pixels);
    if (own_image_)
        erase_state(element_state::incomplete);

    // What arrives while the style is being computed is in time for the layout that follows.
    if (is_requesting_)
        reset_intrinsic_sizes();
    else
        view.updates.schedule(view, scroll_container(false), true);
    block::on_data_arrived(view, request);
    return true;
}

gfx::image* image_element::foreground_image(view::view& view) {
    gfx::image* styled = block::foreground_image(view);
    // An image of its own wins over the one from the style.
    return own_image_ ? own_image_.get() : styled;
}

css::display image_element::display() {
    if (block::display() == css::display::none)
        return css::display::none;
    // Whatever the style says other than none, a picture sits in the line as an inline block. A
    // float becomes a block when its parent is a text block or it has no parent.
    const bool floats_in_text = is_floating() && (!parent || parent->is_text_block());
    return floats_in_text ? css::display::block : css::display::inline_block;
}

void image_element::drop_style(bool deep) {
    block::drop_style(deep);
    // The size was worked out from the style that goes away here, so it is void until the next
    // layout.
    image_size = {};
}

void image_element::reset_style_deep() {
    block::reset_style_deep();
    image_size = {};
}

gfx::size image_element::pixel_size(view::view& view) {
    const gfx::image* image = foreground_image(view);
    return image ? image->size() : gfx::size();
}

gfx::size image_element::natural_size(view::view& view) {
    if (const gfx::image* image = foreground_image(view))
        return image->size();
    const tool::ustring alt = attributes.get(html::attr::alt);
    if (alt.empty())
        return placeholder_size;
    // A text of 60 by 14 pixels gives a box of 84 by 20: the margins widen it, and it is never
    // lower than the placeholder.
    const gfx::size text = element_measure_graphics(view, *this).text_extent(alt);
    return {text.width + alt_text_margins, std::max(text.height, placeholder_size.height)};
}

gfx::size image_element::used_size(view::view& view) {
    const gfx::size natural = natural_size(view);
    // `width` and `height` refer into this style, so the handle has to live as long as they do.
    const style_handle computed = &computed_style(view);
    const css::length &width = computed->width, &height = computed->height;

    gfx::size used = natural;
    // An auto or intrinsic length keeps the natural size. A share counts as 0, because it is known
    // only when the parent divides its free room.
    if (!width.is_auto() && !is_intrinsic(width))
        used.width = width.is_share() ? 0 : width.pixels_x_in(*this);
    if (!height.is_auto() && !is_intrinsic(height))
        used.height = height.is_share() ? 0 : height.pixels_y_in(*this);
    // With a natural size of 400 by 300 and a width of 200 pixels, an auto height becomes 150. If
    // both lengths are given, the proportions are not kept.
    if (height.is_auto() && !width.is_auto())
        used.height = scaled(used.width, natural.height, natural.width);
    else if (width.is_auto() && !height.is_auto())
        used.width = scaled(used.height, natural.width, natural.height);
    return used;
}

void image_element::layout(view::view& view) {
    // The marks set below also keep measure_intrinsic from filling in its default size, and let
    // layout_if_width_changed skip a layout at an unchanged width.
    image_size = used_size(view);
    intrinsic.min_width = intrinsic.height = 1; // Only marks them as measured: the sizes are worked out when asked for.
}

int image_element::declared_min_width(view::view& view) {
    // Such a width follows from the room the parent gives, so it must not demand a minimum from
    // that parent.
    if (const css::length& width = computed_style(view).width; width.is_percent() || width.is_share())
        return 0;
    const gfx::size used = used_size(view);
    intrinsic.min_width = used.width;
    intrinsic.height = used.height;
    return std::max(used.width, block::declared_min_width(view));
}

int image_element::declared_min_height(view::view& view) {
    const int used = used_size(view).height;
    intrinsic.height = used;
    return std::max(used, block::declared_min_height(view));
}

int image_element::width_for(view::view& view, int) {
    const dom::style& computed = computed_style(view);
    // In both cases used_size would answer 0: for a share directly, and for an auto width because
    // it is scaled from a height of 0. The natural width stands in for it.
    const bool is_left_to_shares =
        computed.width.is_share() || (computed.width.is_auto() && computed.height.is_share());
    return is_left_to_shares ? natural_size(view).width : used_size(view).width;
}

int image_element::height_for(view::view& view, int) {
    const dom::style& computed = computed_style(view);
    if (!computed.height.is_auto() || computed.width.is_auto() || is_intrinsic(computed.width))
        return used_size(view).height;
    // The height follows the width that the box really got, not the one the style asks for: at a
    // natural 400 by 300, a box made 100 wide is 75 high.
    const gfx::size natural = natural_size(view);
    return scaled(size.width, natural.height, natural.width);
}

int image_element::baseline(view::view& view) {
    const int height = used_size(view).height;
    // The picture stands on the line with its bottom. A used height of 0, as a height share gives,
    // is replaced by the height from the layout.
    return height != 0 ? height : outer_edges().top + size.height;
}

bool image_element::find_page_break(view::view&, int offset, gfx::span page, gfx::span& cut, int max_height) {
    const gfx::span rows = ink_box().rows();
    // The last row is inclusive and the end of the box is not, hence the 1: rows 0 to 49 at offset
    // 100 give 100 to 150.
    const box_rows box{offset + rows.first, offset + rows.last + 1};
    // The cut is only ever moved up, so an earlier one found by another box stays. A picture too
    // high for a page is left to be split.
    if (box.crosses_foot(page) && box.fits(max_height))
        cut.first = std::min(cut.first, box.first);
    return true;
}

void image_element::draw(gfx::graphics& surface, view::view& view, gfx::point origin) {
    // On paper, a picture that the page's edge crosses is on no page whole (the breaks move what they can): each page
    // prints its part of it.
    if (is_visible_in(view))
        block::draw(surface, view, origin);
}

gfx::rect image_element::draw_background(gfx::graphics& surface, view::view& view, gfx::point origin,
                                         bool origin_is_border_box) {
    const style_handle computed = &computed_style(view);
    // Without a style image or a requested address nothing is hatched, although natural_size still
    // keeps room for the box. A background image also takes the place of the hatching.
    const bool expects_image = computed->foreground_layer.image || !requested_url_.empty();
    if (expects_image && !foreground_image(view) && !computed->background_layer.image) {
        const gfx::rect box(origin, size);
        surface.fill_pattern(box, hatch_color, hatch_pattern);
        surface.set_text_color(computed->color);
        surface.select_font(font(view));
        surface.draw_text(box, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS, attributes.get(html::attr::alt));
    }
    return block::draw_background(surface, view, origin, origin_is_border_box);
}

} // namespace dom
