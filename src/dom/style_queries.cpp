// The small questions that layout, painting and input ask of an element's computed style.

#include "css/cascade/style_font.h"
#include "css/selectors/selector.h"
#include "dom/element.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "tool/narrow_url.h"
#include "view/document.h"
#include "view/origin.h"
#include "view/view.h"

namespace dom {
namespace {

bool is_kept_visible(const element& box) {
    return box.animation() && box.animation()->keeps_visible();
}

// One unset or transparent corner is enough to fail the colour test, and then the image must cover
// alone: it has to be loaded, free of transparency, and tiled or stretched over the whole area.
bool has_opaque_background(const style& computed) {
    const auto is_solid = [](css::color color) { return color != css::color_unset && color != css::color_transparent; };
    if (std::ranges::all_of(computed.background_colors, is_solid))
        return true;
    const gfx::image* image = image_of(computed.background_layer.image);
    const css::background_repeat repeat = css::or_default(computed.background_layer.repeat);
    return image && image->valid() && !image->is_transparent() &&
           (repeat == css::background_repeat::repeat || repeat == css::background_repeat::stretch);
}

// A side without a line, or with a width of zero, hides nothing and so passes. A calc() width is
// not evaluated here and never counts as zero; such a side passes only by its style and colour.
bool has_opaque_border(const style& computed, side which) {
    const css::border_style line = css::or_default(computed.border_styles[which]);
    const css::length& width = computed.border_widths[which];
    return line == css::border_style::none || (width.is_set() && !width.is_calc() && width.value == 0) ||
           (line == css::border_style::solid && computed.border_colors[which] != css::color_transparent);
}

} // namespace

// The order of the tests decides. An undisplayed element that is being animated has no box type of
// its own to report, so it reads as a block, while a collapsed one keeps its declared type.
css::display element::display() {
    const dom::style& computed = computed_style();
    if (!computed.is_displayed())
        return animation() ? css::display::block : css::display::none;
    if (computed.visibility == css::visibility::collapse)
        return animation() ? computed.display : css::display::none;
    if (has_state(element_state::popup))
        return css::display::none;
    // Floats and the position codes after `relative` turn the box into a block: an inline element
    // that floats left reports block here.
    if (computed.is_floating() || computed.position > css::position::relative)
        return css::display::block;
    return computed.display;
}

css::display element::layout_display(view::view& view) {
    // Called for its effect: it brings the style up to date, since `display` has no view to
    // compute it with.
    computed_style(view);
    const css::display own = display();
    // Only a text block lays its children out in lines: in any other parent an inline element is a block.
    return own == css::display::inline_ && parent && !parent->is_text_block() ? css::display::block : own;
}

bool element::is_visible() {
    return computed_style().is_shown() || is_kept_visible(*this);
}

bool element::is_visible_in(view::view& view) {
    return computed_style(view).is_shown() || is_kept_visible(*this);
}

// This is not the opposite of `is_visible`: a displayed element whose visibility is neither
// visible nor collapse still takes space, so both answer false unless an animation keeps it
// visible.
bool element::is_collapsed() {
    return !computed_style().takes_space() && !is_kept_visible(*this);
}

bool element::is_collapsed_in(view::view& view) {
    return !computed_style(view).takes_space() && !is_kept_visible(*this);
}

// The climb ends at the nearest element in the popup state without testing it, so hidden ancestors
// of a popup do not count, and a popup itself answers true.
bool element::is_chain_visible() {
    for (element* node = this; node && !node->has_state(element_state::popup); node = node->parent) {
        if (!node->is_visible())
            return false;
    }
    return true;
}

bool element::is_popup() {
    return has_state(element_state::popup) || computed_style().position == css::position::popup;
}

css::float_side element::float_side() {
    return css::or_default(computed_style().float_side);
}

int element::z_index() {
    const int declared = computed_style().z_index;
    return declared == css::int_unset ? 0 : declared;
}

// Depends on the order of the codes: those that keep white space must come after `nowrap`.
bool element::preserves_white_space() {
    return computed_style().white_space > css::white_space::nowrap;
}

bool element::establishes_float_context() {
    if (tag == html::tag::body || tag == html::tag::fieldset)
        return true;
    const dom::style& computed = computed_style();
    // The last test looks at the parent: a child of a text block, or of a parent with a flow set,
    // keeps its floats to itself whatever its own style says.
    return computed.clips() || computed.is_floating() || computed.is_positioned() || css::is_set(computed.flow) ||
           has_flag(element_flags::popup_positioned) || has_state(element_state::popup) ||
           (parent && (parent->is_text_block() || css::is_set(parent->computed_style().flow)));
}

bool element::has_content_independent_size(view::view& view) {
    const dom::style& s = computed_style(view);
    const auto follows_content = [](const css::length* size) {
        return size->is_min_intrinsic() || size->is_max_intrinsic();
    };
    const css::length* const sizes[] = {&s.width, &s.min_width, &s.max_width, &s.height, &s.min_height, &s.max_height};
    // The smaller code is taken, so both axes must clip; `clips` takes the larger and is content
    // with one. If overflow_x clips but overflow_y is visible, the answer is false.
    return std::min(s.overflow_x, s.overflow_y) > css::overflow::visible &&
           std::ranges::none_of(sizes, follows_content);
}

bool element::uses_image(view::view& view, const image_ref& image) {
    const dom::style& computed = computed_style(view);
    return computed.foreground_layer.image == image || computed.background_layer.image == image;
}

bool element::accepts_drop_of(view::view& view, element& dragged) {
    // Dropping an element into its own subtree would make it its own ancestor. The view's drag
    // source is tested as well, as it need not be the dragged element.
    if (is_descendant_of(&dragged, true) || is_descendant_of(view.drag_source(), true))
        return false;

    const dom::style& computed = computed_style(view);
    if (computed.accept_drop.empty() || computed.accept_drop == "none")
        return false;
    // The insert codes above `insert` refuse an element that is already a child of this one.
    if (computed.drop > css::insert_mode::insert && dragged.parent == this)
        return false;

    // An element moves only within the pages of its own origin: in another, the scripts of that page would reach it,
    // and its own would run with that page's rights.
    view::document* scope = dragged.document();
    if (!scope || !view::may_see(scope->page_origin(), *this))
        return false;
    const tool::ustring selectors = tool::ustring::from_ansi(computed.accept_drop.view());
    // The selectors are matched within the dragged element's document, which may differ from that
    // of the target.
    return scope && css::matches_any(css::parse_selector_list(selectors), dragged, scope);
}

gfx::font* element::font(view::view& view) {
    return css::style_font(view, computed_style(view));
}

// The font stays selected on the view's measuring surface, so measure before anything else selects
// another one there.
gfx::graphics& element_measure_graphics(view::view& view, element& element) {
    gfx::font* font = element.font(view);
    gfx::graphics& surface = view.measure_graphics();
    surface.select_font(font);
    return surface;
}

// The name comes with its leading dash. For "-size", the element's own attribute "size" wins, and
// only then is the declaration stored under "-size" looked up. The empty name is turned away
// first, because `substr(1)` would throw on it.
std::optional<tool::ustring> element::style_attribute(std::string_view name) {
    if (name.empty())
        return {};
    const tool::ustring* text = attributes.find(attribute_name_atom(name.substr(1)));
    if (!text)
        text = computed_style().attribute_declarations.find(attribute_name_atom(name));
    return text ? std::optional(*text) : std::nullopt;
}

// Must search in the same order as `style_attribute`, or the source would belong to another value
// than the one returned there. An empty result means the document's own declaration, or none at
// all.
tool::string element::style_attribute_source(std::string_view name) {
    if (name.empty())
        return {};
    if (attributes.contains(attribute_name_atom(name.substr(1))))
        return markup_source();
    const tool::ustring* const source = computed_style().attribute_sources.find(attribute_name_atom(name));
    return source ? tool::narrow_url(*source) : tool::string();
}

gfx::image* element::foreground_image(view::view& view) {
    return image_of(computed_style(view).foreground_layer.image);
}

gfx::image* element::background_image(view::view& view) {
    return image_of(computed_style(view).background_layer.image);
}

// True only when nothing behind the element can show through its border box. A background offset
// set on any side fails, as the background may then end short of that edge; an unset opacity
// counts as opaque.
bool element::covers_border_box(view::view& view) {
    const dom::style& computed = computed_style(view);
    const auto is_covered = [&](side which) {
        return !computed.background_offsets[which].is_set() && has_opaque_border(computed, which);
    };
    return computed.used_opacity() == css::opacity_opaque && has_opaque_background(computed) &&
           std::ranges::all_of(all_sides, is_covered);
}

bool element::has_no_fixed_images(view::view& view) {
    const dom::style& computed = computed_style(view);
    for (const image_layer* layer : {&computed.background_layer, &computed.foreground_layer}) {
        if (layer->image && layer->attachment == css::attachment::fixed)
            return false;
    }
    for (int i = 0; i < children.size(); ++i) {
        // The handle keeps the child alive during its visit, and the loop reads the count anew
        // each round, so the walk holds even if computing a style alters the list. Empty slots are
        // skipped.
        if (const tool::handle<element> child = children[i]; child && !child->has_no_fixed_images(view))
            return false;
    }
    return true;
}

} // namespace dom
