/*
 * Builds one default style per built-in tag and hands it out by tag id. build_tag_default_styles
 * first stores a fresh style per id, holding what the tag's display model calls for, then runs the
 * configure functions, which write into those stored styles through html::tag_style. A flag and a
 * lock let the building happen once until release_tag_default_styles clears the flag.
 * tag_default_style builds on demand and falls back to the entry of tag::total.
 * define_tag_from_style matches a rule's display pair against a table and registers a new tag with
 * a copy of its declarations.
 */
#include "css/cascade/tag_defaults.h"

#include <atomic>
#include <initializer_list>

#include "css/cascade/heading_defaults.h"
#include "css/values/interned_text.h"
#include "platform/critical_section.h"

namespace css {

namespace {

using dom::style;
using html::tag;

constexpr color light_edge = system_color(COLOR_3DLIGHT);
constexpr color dark_edge = system_color(COLOR_3DSHADOW);

// The block case sets a width as well as the display; the other kinds leave the width as a new
// style has it. Later configure calls may replace either, as configure_tables does with the width
// and configure_paragraphs_and_lists with the display of li.
void set_display(style& target, html::display_model model) {
    switch (model) {
    case html::display_model::inline_block: target.display = display::inline_block; break;
    case html::display_model::inline_: target.display = display::inline_; break;
    case html::display_model::none: target.display = display::none; break;
    case html::display_model::block:
        target.display = display::block;
        target.width = length::share();
        break;
    }
}

void set_vertical_margins(style& target, const length& margin) {
    target.margins.top = target.margins.bottom = margin;
}

// The first colour goes to the left and top sides, the second to the right and bottom, so swapping
// the two arguments turns a raised frame into a sunken one: table passes light_edge first, hr and
// the cells dark_edge.
void set_frame(style& target, int width, color top_left, color bottom_right) {
    target.border_widths = dom::sides<length>::all(length::px(width));
    target.border_styles = dom::sides<border_style>::all(border_style::solid);
    target.border_colors = {top_left, top_left, bottom_right, bottom_right};
}

// Changes the stored style of each tag in place. The result of html::tag_style is dereferenced
// without a check, so the tags must already have their styles when this runs.
void configure(std::initializer_list<tag> tags, const auto& settings) {
    for (const tag id : tags)
        settings(*html::tag_style(id));
}

// Settings add up over the calls: sub and sup share one for the size and then get an alignment
// each. A tag may stand in several lists, and where two calls write the same field the later one
// wins.
void configure_phrases() {
    configure({tag::b, tag::strong}, [](style& it) { it.font_weight = font_weight_bold; });
    configure({tag::i, tag::em, tag::dfn, tag::var, tag::cite}, [](style& it) { it.font_style = font_style::italic; });
    configure({tag::tt, tag::code, tag::samp, tag::kbd, tag::pre},
              [](style& it) { it.font_family = intern_font_family("monospace"); });
    configure({tag::s, tag::strike, tag::del}, [](style& it) { it.text_decoration = text_decoration::line_through; });
    configure({tag::u}, [](style& it) { it.text_decoration = text_decoration::underline; });
    configure({tag::big}, [](style& it) { it.font_size = length::step(+1); });
    configure({tag::small}, [](style& it) { it.font_size = length::step(-1); });
    configure({tag::sub, tag::sup}, [](style& it) { it.font_size = length::em(750); });
    configure({tag::sub}, [](style& it) { it.vertical_align = alignment::sub; });
    configure({tag::sup}, [](style& it) { it.vertical_align = alignment::super; });
    configure({tag::nobr}, [](style& it) { it.white_space = white_space::nowrap; });
    // Both lengths are set to auto outright, so these tags don't depend on the width that
    // set_display may have given them.
    configure({tag::img, tag::picture}, [](style& it) {
        it.foreground_layer.repeat = background_repeat::stretch;
        it.width = it.height = length::auto_();
    });
}

void configure_headings() {
    // A tag's position in this array is its index into heading_defaults(), so the order has to
    // stay h1 to h6. More tags than heading_levels would not compile.
    constexpr tag headings[heading_levels] = {tag::h1, tag::h2, tag::h3, tag::h4, tag::h5, tag::h6};
    for (std::size_t level = 0; level < heading_levels; ++level) {
        const heading_default& heading = heading_defaults()[level];
        style& it = *html::tag_style(headings[level]);
        set_vertical_margins(it, heading.margin);
        it.font_size = heading.font_size;
        it.font_weight = font_weight_bold;
    }
}

void configure_paragraphs_and_lists() {
    configure({tag::p, tag::blockquote, tag::ul, tag::ol, tag::dl, tag::dir, tag::menu},
              [](style& it) { set_vertical_margins(it, length::px(10)); });
    configure({tag::text}, [](style& it) { set_vertical_margins(it, length::px(0)); });
    configure({tag::blockquote}, [](style& it) { it.margins.left = it.margins.right = length::em(2000); });
    configure({tag::center}, [](style& it) { it.text_align = alignment::center; });
    configure({tag::pre, tag::style, tag::script}, [](style& it) { it.white_space = white_space::pre; });
    // The defaults of pre come from three places: the font family from configure_phrases, the
    // white space from the call above, and the size and vertical margins from here.
    configure({tag::pre}, [](style& it) {
        it.font_size = length::keyword(length_keyword::x_small);
        set_vertical_margins(it, length::pt(12000));
    });
    configure({tag::ul, tag::ol, tag::dd, tag::dir, tag::menu}, [](style& it) { it.paddings.left = length::em(2000); });
    configure({tag::ul}, [](style& it) { it.list_style_type = list_style_type::disc; });
    configure({tag::ol}, [](style& it) { it.list_style_type = list_style_type::decimal; });
    // set_display has no case for list items, so the display it stored for li is replaced here.
    // This holds because the configure functions run after the loop that calls set_display.
    configure({tag::li}, [](style& it) { it.display = display::list_item; });
}

void configure_page() {
    configure({tag::html, tag::body}, [](style& it) { it.width = it.height = length::share(); });
    configure({tag::html}, [](style& it) {
        it.color = system_color(COLOR_WINDOWTEXT);
        it.background_colors.fill(system_color(COLOR_WINDOW));
        it.overflow_x = it.overflow_y = overflow::auto_;
    });
    configure({tag::body}, [](style& it) {
        it.margins = dom::sides<length>::all(length::px(8));
        it.clear_side = clear_side::both;
    });
}

void configure_rules_and_field_sets() {
    // With a height of 0 the rule consists of its frame alone: a dark line on top and a light one
    // below, which together look like a groove.
    configure({tag::hr}, [](style& it) {
        set_vertical_margins(it, length::px(6));
        set_frame(it, 1, dark_edge, light_edge);
        it.height = length::px(0);
    });
    configure({tag::fieldset}, [](style& it) {
        it.border_colors = dom::sides<color>::all(system_color(COLOR_3DDKSHADOW));
        it.border_widths = dom::sides<length>::all(length::px(1));
        it.paddings = dom::sides<length>::all(length::px(4));
        // The top padding and the top margin are the same amount with opposite signs: the margin
        // makes room above the frame, and the padding takes as much back inside it.
        it.paddings.top = length::em(-700);
        it.margins.top = length::em(700);
        it.margins.bottom = length::px(4);
    });
    configure({tag::legend}, [](style& it) {
        it.margins.left = length::px(6);
        it.margins.right = length::share(10 * one_share);
        it.paddings.left = it.paddings.right = length::px(4);
        it.width = length::share(1000 * one_share);
        it.max_width = length::keyword(length_keyword::max_intrinsic);
        it.color = system_color(COLOR_3DFACE);
    });
}

/// The frames are 0 pixels wide: a width alone shows a raised table with sunken cells.
void configure_tables() {
    configure({tag::table}, [](style& it) {
        set_frame(it, 0, light_edge, dark_edge);
        it.width = length::auto_();
        it.border_spacing = length::px(2);
    });
    configure({tag::td, tag::th}, [](style& it) {
        set_frame(it, 0, dark_edge, light_edge);
        // The empty length takes back a width that set_display may have stored, so a cell starts
        // without one, whereas the table above asks for auto.
        it.width = {};
        it.vertical_align = alignment::middle;
    });
    configure({tag::th}, [](style& it) {
        it.font_weight = font_weight_bold;
        it.text_align = alignment::center;
    });
}

// True while the stored styles are complete. It is atomic because build_tag_default_styles reads
// it before it takes the lock.
std::atomic<bool> defaults_built = false;

// One permitted pair of inside and outside display, with the model and content kind that a tag
// defined by that pair gets.
struct tag_definition {
    display_model inside;
    display outside;
    html::display_model model;
    dom::content_kind kind;
};

// A pair without a row cannot define a tag: a table inside goes with inline-block and block, but
// not with inline or list-item. List items share the block model with plain blocks.
constexpr tag_definition tag_definitions[] = {
    {display_model::inline_inside, display::inline_, html::display_model::inline_, dom::content_kind::text_flow},
    {display_model::inline_inside, display::inline_block, html::display_model::inline_block,
     dom::content_kind::text_flow},
    {display_model::inline_inside, display::block, html::display_model::block, dom::content_kind::text_flow},
    {display_model::inline_inside, display::list_item, html::display_model::block, dom::content_kind::text_flow},
    {display_model::block_inside, display::inline_block, html::display_model::inline_block, dom::content_kind::block},
    {display_model::block_inside, display::block, html::display_model::block, dom::content_kind::block},
    {display_model::block_inside, display::list_item, html::display_model::block, dom::content_kind::block},
    {display_model::table, display::inline_block, html::display_model::inline_block, dom::content_kind::table},
    {display_model::table, display::block, html::display_model::block, dom::content_kind::table},
};

/// The tag outlives the document that defines it, whose images its defaults therefore leave out. That document shows
/// them all the same, through the defining rule.
tool::handle<style> lasting_copy(const style& declared) {
    // The images are cleared in the copy, so the rule's own declarations keep theirs.
    const auto copy = tool::make_handle<style>(declared);
    copy->list_style_image = copy->background_layer.image = copy->foreground_layer.image = {};
    return copy;
}

} // namespace

void build_tag_default_styles() {
    // This first check spares later calls the lock. The second one, under the lock, catches a
    // thread that waited while another did the building.
    if (defaults_built)
        return;
    static tool::critical_section lock;
    const tool::critical_section_guard guard(lock);
    if (defaults_built)
        return;

    // The bound is inclusive, so tag::total gets a style too, which serves as the fallback in
    // tag_default_style.
    for (int number = 0; number <= static_cast<int>(tag::total); ++number) {
        const auto id = static_cast<tag>(number);
        const auto defaults = tool::make_handle<style>();
        set_display(*defaults, html::tag_model(id));
        html::set_tag_style(id, defaults);
    }
    configure_phrases();
    configure_headings();
    configure_paragraphs_and_lists();
    configure_page();
    configure_rules_and_field_sets();
    configure_tables();
    // Set last, so that a thread that reads true without holding the lock finds the styles fully
    // configured.
    defaults_built = true;
}

// If the flag stayed true, the next tag_default_style would go on as though the styles still
// existed instead of building them again.
void release_tag_default_styles() {
    html::release_tag_styles();
    defaults_built = false;
}

tool::handle<style> tag_default_style(tag id) {
    build_tag_default_styles();
    const tool::handle<style> defaults = html::tag_style(id);
    return defaults ? defaults : html::tag_style(tag::total);
}

// The first matching row decides, and without one nothing is registered. An unset display-model
// counts as its default, while the display is compared as declared. For example, block_inside with
// list_item defines a tag with the block model and block content.
bool define_tag_from_style(std::string_view name, const style& declared) {
    for (const tag_definition& definition : tag_definitions) {
        if (definition.inside == or_default(declared.display_model) && definition.outside == declared.display) {
            html::define_tag(name, definition.model, definition.kind, lasting_copy(declared));
            return true;
        }
    }
    return false;
}

} // namespace css
