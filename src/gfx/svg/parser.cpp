/*
 * Draws an SVG document in one pass over its tokens. parse() opens a record and a renderer frame
 * at an element's start tag, lets the attributes fill them, and at the element's end draws the
 * shape and drops both, so the two stacks must grow and shrink together. Attributes that children
 * inherit go to renderer_, the others to the innermost record or to the gradient being read.
 * Gradients are registered by id once their start tag is complete, and painting looks them up
 * there.
 */
#include "gfx/svg/parser.h"

#include "gfx/svg/markup_scanner.h"
#include "gfx/svg/numbers.h"
#include "gfx/svg/transform_list.h"
#include "tool/token_splitter.h"

#include <utility>

namespace agg_svg {
namespace {

using draw_mode = gfx::vector_canvas::draw_mode;

bool is_gradient(element kind) {
    return kind == element::linear_gradient || kind == element::radial_gradient;
}

bool is_declaration(std::string_view tag_name) {
    return tag_name.starts_with('?') || tag_name.starts_with('!');
}

} // namespace

parser::parser(gfx::vector_canvas& canvas) : parser(canvas, {canvas.width(), canvas.height()}, std::nullopt) {}

// An empty own size gives way to the canvas's, which makes the scale 1. Otherwise a drawing of 300
// by 150 on a canvas of 600 by 450 gets the scale (2, 3).
parser::parser(gfx::vector_canvas& canvas, gfx::size own_size, std::optional<root_element> root)
    : canvas_(canvas), renderer_(canvas), root_(std::move(root)), awaiting_root_(root_.has_value()) {
    if (own_size.empty())
        own_size = {canvas.width(), canvas.height()};
    frame_.own_size = {static_cast<double>(own_size.width), static_cast<double>(own_size.height)};
    if (!own_size.empty())
        frame_.scale = {canvas.width() / frame_.own_size.x, canvas.height() / frame_.own_size.y};
}

void parser::parse(std::string_view document) {
    using token = markup_scanner::token;

    canvas_.reset_path();
    canvas_.reset_path_transform();
    markup_scanner scanner(document);
    for (;;) {
        switch (scanner.next()) {
        case token::tag_start: start_element(scanner.tag_name()); break;
        case token::attribute: dispatch_attribute(scanner.attribute_name(), scanner.value()); break;
        case token::head_end: head_end(scanner.tag_name()); break;
        // End tags are not matched by name: each closes the innermost element. An empty-element
        // tag comes here without a head_end() before it, so a gradient written that way is not
        // registered; it has no stops to paint with either.
        case token::end_tag:
        case token::empty_element_end: end_element(); break;
        case token::text:
        case token::comment:
        case token::cdata: break;
        case token::end_of_input:
        // Elements still open at this point are not ended, so their shapes stay undrawn.
        case token::error: return;
        }
    }
}

void parser::start_element(std::string_view name) {
    if (is_declaration(name))
        return;

    const element kind = find_element(name);
    // Read before the new record goes on the stack, while current() is still the parent. Whatever
    // stands inside a defs element thereby counts as a definition, at any depth.
    const bool is_definition = kind == element::defs || current().is_definition;
    // The exchange stands first so that it runs whatever the first element is; a later svg element
    // can then no longer be taken for the root.
    const bool is_root = std::exchange(awaiting_root_, false) && kind == element::svg;
    open_elements_.emplace_back();
    current().kind = kind;
    current().is_definition = is_definition;
    current().is_root = is_root;
    // The frame opens before the attributes arrive, so what they change is undone by the pop() in
    // end_element().
    renderer_.push();
    if (is_gradient(kind))
        current_gradient_ = tool::make_handle<gradient>();
}

void parser::head_end(std::string_view name) {
    if (is_declaration(name))
        return;

    // This waits for the end of the start tag, since the geometry and the viewport depend on
    // attributes that may come in any order.
    if (is_gradient(current().kind))
        register_gradient();
    else if (current().kind == element::svg)
        current().setup_viewport(canvas_, frame_, current().is_root ? &*root_ : nullptr);
}

void parser::end_element() {
    // Only the document's own record is left, so this is a surplus end tag.
    if (open_elements_.size() == 1)
        return;

    if (is_gradient(current().kind)) {
        current_gradient_ = nullptr;
    } else if (current().kind == element::stop) {
        end_stop();
    } else if (!current().is_definition) {
        current().build_path(canvas_);
        draw_current_path();
    }
    // The record and the frame go last, because drawing still needs the element's own attributes
    // and transform.
    open_elements_.pop_back();
    renderer_.pop();
}

void parser::dispatch_attribute(std::string_view name, std::string_view value) {
    const attribute code = find_attribute(name);
    if (code != attribute::style)
        return set_attribute(code, trimmed(value));
    // A style's declarations take the same path as attributes: "fill:red; opacity:0.5" makes two
    // calls of set_attribute(). Pieces that do not read as a declaration are passed over.
    for (const std::string_view piece : tool::token_splitter(value, ';')) {
        if (const auto item = read_declaration(piece))
            set_attribute(find_attribute(item->name), item->value);
    }
}

void parser::set_attribute(attribute name, std::string_view value) {
    element_record& record = current();
    if (element_lengths::holds(name))
        return record.lengths.set(name, read_length(value));

    switch (name) {
    case attribute::id: record.id = value; break;
    case attribute::d:
    case attribute::points:
        record.outline_kind = name;
        record.outline = value;
        break;
    case attribute::view_box: record.view_box = read_view_box(value); break;
    case attribute::preserve_aspect_ratio: record.fit = read_aspect_ratio(value); break;
    case attribute::offset: record.stop_offset = read_stop_offset(value); break;
    case attribute::stop_color:
        // A stop may take the drawing's current colour, as a fill or a stroke may.
        record.stop_color = value == "currentColor" ? renderer_.attributes().current_color : read_color(value);
        break;
    case attribute::stop_opacity: record.stop_opacity = read_unit_value(value); break;
    case attribute::transform: apply_transform_list(renderer_, value); break;
    // Opacity is multiplied into the inherited value: 0.5 within a parent at 0.5 gives 0.25.
    case attribute::opacity: renderer_.set_opacity(read_unit_value(value) * renderer_.attributes().opacity); break;
    case attribute::fill_opacity: renderer_.set_fill_opacity(read_unit_value(value)); break;
    case attribute::stroke_opacity: renderer_.set_stroke_opacity(read_unit_value(value)); break;
    case attribute::gradient_units:
    case attribute::gradient_transform:
    case attribute::spread_method: set_gradient_attribute(name, value); break;
    default: set_inherited_attribute(name, value); break;
    }
}

/// The attributes that accept "inherit". Whatever else comes here is ignored: dashes, a style within a style, and
/// unknown names.
void parser::set_inherited_attribute(attribute name, std::string_view value) {
    // The element's frame begins with its parent's values, so leaving them alone is enough.
    if (value == "inherit")
        return;

    switch (name) {
    case attribute::color: renderer_.set_current_color(read_color(value)); break;
    case attribute::fill: renderer_.set_fill(read_paint(value)); break;
    case attribute::fill_rule: renderer_.set_fill_rule(fill_rule{read_keyword(value)}); break;
    case attribute::stroke: renderer_.set_stroke(read_paint(value)); break;
    case attribute::stroke_linecap: renderer_.set_line_cap(gfx::line_cap{read_keyword(value)}); break;
    case attribute::stroke_linejoin: renderer_.set_line_join(gfx::line_join{read_keyword(value)}); break;
    case attribute::stroke_miterlimit: renderer_.set_miter_limit(read_miter_limit(value)); break;
    case attribute::stroke_width: renderer_.set_stroke_width(read_length(value)); break;
    default: break;
    }
}

/// Unlike the other keyword attributes, these take only their own keywords and ignore the rest.
void parser::set_gradient_attribute(attribute name, std::string_view value) {
    if (!current_gradient_)
        return;

    if (name == attribute::gradient_transform)
        apply_transform_list(*current_gradient_, value);
    else if (name == attribute::gradient_units && (value == "userSpaceOnUse" || value == "objectBoundingBox"))
        current_gradient_->set_units(gfx::gradient_units{read_keyword(value)});
    else if (name == attribute::spread_method && (value == "pad" || value == "reflect" || value == "repeat"))
        current_gradient_->set_spread(gfx::spread_method{read_keyword(value)});
}

// Must run while current() is the gradient's own record. The stops come later, and end_stop() adds
// them to the same object through current_gradient_. A gradient with an id already in use takes
// the place of the earlier one for the shapes drawn after it.
void parser::register_gradient() {
    current_gradient_->set_geometry(current().gradient_geometry());
    gradients_[current().id] = current_gradient_;
}

void parser::end_stop() {
    const element_record& stop = current();
    if (current_gradient_)
        current_gradient_->add_stop(stop.stop_offset, stop.stop_color, stop.stop_opacity);
}

void parser::draw_current_path() {
    if (canvas_.vertices().empty())
        return;
    // The fill goes first, so that the stroke covers its edge.
    if (renderer_.attributes().fill.kind != paint_kind::none)
        fill_current_path();
    if (renderer_.attributes().stroke.kind != paint_kind::none)
        stroke_current_path();
}

// The element's opacity and the fill's multiply: 0.5 and 0.4 give 0.2. A gradient that cannot be
// found leaves the shape unfilled instead of falling back to a colour.
void parser::fill_current_path() {
    const presentation& look = renderer_.attributes();
    const double opacity = look.opacity * look.fill_opacity;
    if (look.fill.kind != paint_kind::gradient)
        canvas_.set_fill_color(solid_color(look.fill, opacity));
    else if (gradient* found = find_gradient(look.fill))
        found->set_as_fill(canvas_, opacity);
    else
        return;

    canvas_.set_even_odd(look.fill_rule == fill_rule::even_odd);
    canvas_.draw_path(draw_mode::fill);
}

void parser::stroke_current_path() {
    const presentation& look = renderer_.attributes();
    const double opacity = look.opacity * look.stroke_opacity;
    if (look.stroke.kind != paint_kind::gradient)
        canvas_.set_stroke_color(solid_color(look.stroke, opacity));
    else if (gradient* found = find_gradient(look.stroke))
        found->set_as_stroke(canvas_, opacity);
    else
        return;

    // The fill may have left the even-odd rule on, and under it the parts where a stroke overlaps
    // itself could turn into holes.
    canvas_.set_even_odd(false);
    canvas_.set_line_width(look.stroke_width);
    canvas_.set_line_join(look.line_join);
    canvas_.set_line_cap(look.line_cap);
    canvas_.draw_path(draw_mode::stroke);
}

/// Null also for a gradient without stops.
gradient* parser::find_gradient(const paint& reference) const {
    // Callers pass only paints of the gradient kind, whose id can be dereferenced.
    const auto entry = gradients_.find(*reference.gradient_id);
    return entry != gradients_.end() && entry->second->has_stops() ? entry->second.get() : nullptr;
}

// Every kind but a plain colour is taken as the current colour, so callers first sort out none and
// gradient. The current colour is looked up at drawing time, so a "color" attribute counts even
// when it comes after "fill".
gfx::vector_color parser::solid_color(const paint& solid, double opacity) const {
    return gfx::faded(solid.kind == paint_kind::color ? solid.color : renderer_.attributes().current_color, opacity);
}

} // namespace agg_svg
