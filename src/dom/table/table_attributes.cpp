// What the attributes of tables, rows and cells mean for the grid and for their styles.

#include "css/values/keyword_text.h"
#include "dom/presentational_attributes.h"
#include "dom/table/table.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"
#include "view/document.h"

namespace dom {
namespace {

using html::attr;

constexpr int whole_percent = 100;

css::length length_of(const element& source, attr atom) {
    css::length length;
    css::parse_length_wtext(length, source.attributes.get(atom));
    return length;
}

// Turns a percentage into a share of the same number, so 30% becomes a share of 30. Lengths of
// other kinds pass through unchanged.
css::length percent_as_share(const css::length& length) {
    return length.is_percent() ? css::length::share(length.percentage()) : length;
}

// Starts from unset, which apply_cell_alignment takes as a sign to ask the row instead.
css::alignment valign_of(const element& source) {
    css::alignment alignment = css::alignment::unset;
    css::parse_valign_wtext(alignment, source.attributes.get(attr::valign));
    return alignment;
}

/// A size attribute that counts tracks. A negative one, as which a percentage also reads, gives none.
int leading_tracks(const element& source, attr atom, int available) {
    if (!source.attributes.contains(atom))
        return 0;
    const int count = source.attributes.get_length(atom);
    // The sentinel has to be tested before the clamp, which would turn it into an ordinary count.
    // With 3 tracks available, 5 gives 3 and -20 gives 0.
    return count == css::no_int_or_percent ? 0 : std::clamp(count, 0, available);
}

// A colour that is not set leaves the target's own colours alone, while one that is set replaces
// all of them.
void apply_background_color(const element& source, style& target) {
    if (const css::color color = source.attributes.get_color(attr::bgcolor); color != css::color_unset)
        target.background_colors.fill(color);
}

void apply_background(element& source, style& target) {
    apply_background_color(source, target);
    const tool::string url = tool::narrow_url(source.attributes.get(attr::background));
    // An empty address leaves the document null, so the image and repeat that the style already
    // has stay in place.
    if (view::document* document = url.empty() ? nullptr : source.document()) {
        target.background_layer.image = document->image_ref_for(url, source.attribute_source(attr::background));
        target.background_layer.repeat = css::background_repeat::repeat;
    }
}

// Serves both the table and its cells, which pass their owner as the source. Width and colour are
// independent, so either attribute works without the other.
void apply_table_border(const table& source, style& target) {
    if (source.border_attribute.is_set())
        target.border_widths = sides<css::length>::all(source.border_attribute);
    if (source.bordercolor != css::color_unset)
        target.border_colors = sides<css::color>::all(source.bordercolor);
}

/// The "width" and "height" of a table include its border, and a spacing on either side.
css::length inner_size(int outer, const table& source, const css::length& gap) {
    // Both the border and the gap count twice, once for each side. An outer size of 200 with a
    // border of 1 and a gap of 2 leaves 200 - (2 + 4) = 194.
    const double frame = 2.0 * source.border_attribute.absolute_pixels() + 2.0 * gap.absolute_pixels();
    return css::length::px(tool::truncate_to_int(outer - frame));
}

// Reads target.border_spacing through inner_size, so the table's cellspacing must already be in
// the style when this runs.
void apply_width_and_alignment(const table& source, style& target) {
    const int width = source.attributes.get_length(attr::width);
    // Percentages read as negative numbers: -50 gives 50, -150 is held at 100, and a plain 300
    // clamps to 0, which means no percentage.
    const int percentage = -std::clamp(width, -whole_percent, 0);
    if (percentage > 0)
        target.width = css::length::share(percentage);
    else if (width > 0 && width != css::no_int_or_percent)
        target.width = inner_size(width, source, target.border_spacing);

    const css::alignment alignment = source.attributes.get_align();
    if (alignment == css::alignment::center) {
        target.float_side = css::float_side::none;
    } else if (alignment == css::alignment::left || alignment == css::alignment::right) {
        target.float_side = alignment == css::alignment::left ? css::float_side::left : css::float_side::right;
        // A table that floats takes its percentage as a true percent, which replaces the share set
        // above. Without a float the share stands.
        if (percentage > 0)
            target.width = css::length::percent(percentage);
    } else if (alignment == css::alignment::unset && target.is_rtl()) {
        target.text_align = css::alignment::right;
    }
}

/// The cell's own alignments go before those of its row.
void apply_cell_alignment(const table_cell& cell, style& target) {
    using enum css::alignment;
    // The parent can be dereferenced because the caller has already found the owner table, and
    // that path leads through the row.
    css::alignment vertical = valign_of(cell);
    if (vertical == unset)
        vertical = valign_of(*cell.parent);
    // Other values, unset among them, leave the vertical alignment that the style already has.
    if (vertical == top || vertical == middle || vertical == bottom)
        target.vertical_align = vertical;

    css::alignment horizontal = cell.attributes.get_align();
    if (horizontal == unset)
        horizontal = cell.parent->attributes.get_align();
    // With no alignment on the cell or its row, the side follows the cell's own rtl state. The
    // text alignment is therefore written even when no attribute asks for it.
    if (horizontal == unset)
        target.text_align = cell.has_state(element_state::rtl) ? right : left;
    else if (horizontal == left || horizontal == center || horizontal == right)
        target.text_align = horizontal;
}

/// Whether no selector can tell the two apart by what they are themselves.
bool look_alike(element& styled, element& model) {
    // The two sides are not interchangeable: only the model is asked for a resolved style and for
    // independence from its siblings, since its style is the one to be reused. Child counts are
    // compared only as none, one or more, so 5 and 9 children match but 1 and 2 do not.
    return styled.tag == model.tag && styled.state == model.state && !model.is_style_unresolved() &&
           !model.has_flag(element_flags::depends_on_siblings) && styled.inline_style() == model.inline_style() &&
           !styled.animation() && !model.animation() && styled.attributes == model.attributes &&
           std::min(styled.children.size(), 2) == std::min(model.children.size(), 2) &&
           styled.is_empty() == model.is_empty();
}

} // namespace

// ---- Tables ----

int table::fixed_row_count() const {
    return leading_tracks(*this, attr::fixedrows, children.size());
}

int table::fixed_column_count() const {
    return leading_tracks(*this, attr::fixedcols, columns.size());
}

// Reads the attribute's present value into its field, so the same code serves setting and removal.
// The answer tells whether the attribute is one of those kept in a field.
bool table::read_attribute(attr atom) {
    switch (atom) {
    case attr::border: border_attribute = length_of(*this, atom); return true;
    case attr::cellpadding: cellpadding = length_of(*this, atom); return true;
    case attr::cellspacing: cellspacing = length_of(*this, atom); return true;
    case attr::bordercolor: bordercolor = attributes.get_color(atom); return true;
    default: return false;
    }
}

// The base class is asked first, and an attribute that it claims never reaches read_attribute.
bool table::on_attribute_set(attr atom, const tool::ustring& text) {
    return block::on_attribute_set(atom, text) || read_attribute(atom);
}

bool table::on_attribute_removed(attr atom) {
    return block::on_attribute_removed(atom) || read_attribute(atom);
}

void table::apply_presentational_attributes(dom::style& target) {
    block::apply_presentational_attributes(target);
    // Goes before the width, because inner_size subtracts the spacing found in the style.
    if (cellspacing.is_set())
        target.border_spacing = cellspacing;
    apply_width_and_alignment(*this, target);
    apply_table_border(*this, target);
    apply_background_color(*this, target);

    // Negative values are percentages, so -30 becomes a share of 30, and zero becomes a share of
    // 0. Stopping at -INT_MAX keeps the negation from overflowing, as INT_MIN has no positive
    // counterpart.
    if (const int outer = attributes.get_length(attr::height); outer <= 0)
        target.height = css::length::share(-std::max(outer, -INT_MAX));
    else if (outer != css::no_int_or_percent)
        target.height = inner_size(outer, *this, cellspacing);
    // Kept on the table rather than in its style, because the cells read it from their owner when
    // they hide overflow.
    fixed_layout = attributes.contains(attr::fixedlayout);
}

// ---- Rows ----

void table_row::apply_presentational_attributes(dom::style& target) {
    target.height = length_of(*this, attr::height);
    apply_background(*this, target);
    // Written in both cases, so a row without the attribute goes back to normal wrapping.
    target.white_space = attributes.contains(attr::nowrap) ? css::white_space::nowrap : css::white_space::normal;
    // The base class comes last here, unlike in a table, so anything it sets prevails over the
    // lines above.
    element::apply_presentational_attributes(target);
}

// ---- Cells ----

int table_cell::declared_span(attr atom, int fallback) const {
    // Accepts spans from 1 to max_span. An absent attribute reads as 0 and so ends in the
    // fallback, as does anything else out of range.
    const int span = attributes.contains(atom) ? attributes.get_int(atom, 0) : 0;
    return span >= 1 && span <= max_span ? span : fallback;
}

bool table_cell::read_attribute(attr atom) {
    switch (atom) {
    case attr::width: width_attribute = percent_as_share(length_of(*this, atom)); return true;
    case attr::height: height_attribute = percent_as_share(length_of(*this, atom)); return true;
    // Has no field of its own; the attribute is looked up again when the style is built.
    case attr::nowrap: return true;
    case attr::colspan:
    case attr::rowspan: {
        int& span = atom == attr::colspan ? colspan : rowspan;
        // A span that is present but out of range keeps the current one, whereas removing the
        // attribute goes back to 1.
        span = attributes.contains(atom) ? declared_span(atom, span) : 1;
        // A different span moves other cells to other columns or rows, so the grid must be worked
        // out again. A cell outside a table has no grid to mark.
        if (table* owner = owner_table())
            owner->invalidate_grid();
        return true;
    }
    default: return false;
    }
}

bool table_cell::on_attribute_set(attr atom, const tool::ustring& text) {
    return block::on_attribute_set(atom, text) || read_attribute(atom);
}

bool table_cell::on_attribute_removed(attr atom) {
    return block::on_attribute_removed(atom) || read_attribute(atom);
}

void table_cell::apply_presentational_attributes(dom::style& target) {
    // A cell without a table gets nothing from here, and the code below relies on both the owner
    // and the row being there.
    const table* owner = owner_table();
    if (!owner)
        return;

    read_markup_states(*this);
    if (const css::direction direction = direction_attribute(); css::is_set(direction))
        target.direction = direction;

    // These colours depend on the border attribute being present, and must come before
    // apply_table_border so that a bordercolor can replace them.
    if (owner->border_attribute.is_set()) {
        constexpr css::color shadow = css::system_color(COLOR_BTNSHADOW), light = css::system_color(COLOR_3DLIGHT);
        target.border_colors = {shadow, shadow, light, light};
    }
    apply_table_border(*owner, target);
    if (owner->cellpadding.is_set())
        target.paddings = sides<css::length>::all(owner->cellpadding);
    // An overflow that the style already sets is respected.
    if (owner->fixed_layout && !css::is_set(target.overflow_x))
        target.overflow_x = css::overflow::hidden;

    if (width_attribute.is_set())
        target.width = width_attribute;
    if (height_attribute.is_set())
        target.height = height_attribute;
    apply_background(*this, target);
    if (attributes.contains(attr::nowrap))
        target.white_space = css::white_space::nowrap;

    apply_cell_alignment(*this, target);
    if (tag == html::tag::th || tag == html::tag::caption) {
        target.text_align = css::alignment::center;
        target.font_weight = css::font_weight_bold;
    }
}

// Finds a style that this cell can share with the cell in the same column of the row above, which
// spares resolving an equal one. Null means that the cell needs a style of its own.
const style* table_cell::style_of_like_sibling() {
    const table* owner = owner_table();
    table_row* const row_above = owner && index > 0 ? owner->row_at(parent->index - 1) : nullptr;
    table_cell* const above = row_above ? row_above->cell_at(index) : nullptr;
    if (!above || !behaviors().empty() || !above->behaviors().empty() || has_state(element_state::popup))
        return nullptr;

    // Must come before the comparison, since look_alike compares the states of both cells.
    read_markup_states(*this);
    // The rows must hold the very same style object, not merely an equal one, because cells
    // inherit from it. The rows are compared as well, since a selector for a cell may also name
    // its row.
    const bool is_alike = &parent->held_style() == &row_above->held_style() && look_alike(*parent, *row_above) &&
                          look_alike(*this, *above);
    return is_alike ? &above->held_style() : nullptr;
}

} // namespace dom
