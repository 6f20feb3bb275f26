/*
 * Keeps the text of an input in step with a mask, position for position: literals stay put, and
 * each editable place holds a fitting character or a blank. Filling, deleting and inserting build
 * their text with laid_into, which returns as many characters as the mask it is given. The editing
 * methods first call fitted_mask, which lays the text out anew when its length no longer matches
 * the mask. Plain caret moves and mouse hits are drawn to an editable position.
 */
#include "builtin_behaviors/edit/masked_edit.h"

#include "view/view.h"

#include <cwctype>

namespace behavior {
namespace {

tool::ustring mask_of(dom::element& element) {
    static const html::attr mask = html::attribute_atom("mask");
    const tool::ustring* const text = element.attributes.find(mask);
    return text ? *text : L"_(no mask!)";
}

bool is_editable_position(wchar_t mark) {
    return mark == L'#' || mark == L'@' || mark == L'_';
}

bool suits(wchar_t mark, wchar_t unit) {
    return (mark == L'#' && std::iswdigit(unit)) || (mark == L'@' && std::iswalpha(unit)) ||
           (mark == L'_' && std::iswalnum(unit));
}

/// The first editable position from `position` on, or from there back.
std::optional<int> find_editable(std::wstring_view mask, int position, bool forward) {
    // A position past the end finds nothing forward, while the search back then starts at the last
    // character.
    constexpr std::wstring_view marks = L"#@_";
    const std::size_t found = forward ? mask.find_first_of(marks, position) : mask.find_last_of(marks, position);
    return found == mask.npos ? std::nullopt : std::optional(static_cast<int>(found));
}

/// As `find_editable`, but it turns where there is none. A mask of literals leaves the position as it is.
int nearest_editable(std::wstring_view mask, int position, bool forward) {
    // In the mask "(##) #", position 3 forward gives 5. Position 6 forward finds nothing, so the
    // search turns back and also gives 5.
    return find_editable(mask, position, forward).value_or(find_editable(mask, position, !forward).value_or(position));
}

} // namespace

std::wstring masked_edit::laid_into(std::wstring_view mask, std::wstring_view source) {
    std::wstring text(mask);
    auto next = source.begin();
    for (wchar_t& position : text) {
        if (!is_editable_position(position))
            continue;
        // Separators in the source are skipped, so a text pasted with its own punctuation still
        // lines up with the mask.
        next = std::find_if(next, source.end(), [](wchar_t unit) { return std::iswalnum(unit) != 0; });
        const wchar_t unit = next == source.end() ? blank : *next++;
        // A character that does not suit is used up all the same: "1a3" laid into "##-#" gives 1,
        // a blank, the literal and 3.
        position = suits(position, unit) ? unit : blank;
    }
    return text;
}

void masked_edit::fill(dom::element& element, std::wstring_view source) {
    // Asked before the text is stored, because the source may be a view of the element's own text,
    // as it is when fitted_mask calls.
    const bool is_empty = source.empty();
    store_text(element, laid_into(mask_of(element), source));
    show_placeholder = is_empty;
    if (view::view* const view = element.view())
        view->refresh_element_area(element);
}

tool::ustring masked_edit::fitted_mask(dom::element& element) {
    const tool::ustring mask = mask_of(element);
    // While an input method is composing, the text is left alone, so callers must still allow for
    // a text and a mask of different lengths.
    if (mask.length() != edit_length(element) && !is_composing())
        fill(element, edit_text(element));
    return mask;
}

void masked_edit::on_attached(view::view& view, dom::element& element) {
    edit::on_attached(view, element);
    fill(element, element.attributes.get(html::attr::value));
    move_caret(view, element, caret_move::home, false);
}

bool masked_edit::min_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    // The mask itself is measured, so the width does not change with what is typed.
    pixels = dom::element_measure_graphics(view, element).text_width(mask_of(element));
    return true;
}

bool masked_edit::set_text_value(dom::element& element, std::wstring_view text) {
    fill(element, text);
    if (view::view* const view = element.view())
        scroll_to_caret(*view, element);
    return true;
}

bool masked_edit::set_value(dom::element& element, const tool::value& value) {
    fill(element, value.to_text());
    if (view::view* const view = element.view()) {
        move_caret(*view, element, caret_move::home, false);
        element.request_update(true);
    }
    return true;
}

bool masked_edit::get_value(dom::element& element, tool::value& value) {
    std::wstring text = edit_text(element);
    // Blanks and spaces go, but other literals stay in the value: a full "##-##" gives "12-34",
    // and a full "## ##" gives "1234".
    std::erase_if(text, [](wchar_t unit) { return unit == blank || unit == L' '; });
    value = std::wstring_view(text);
    return true;
}

bool masked_edit::accept_char_at(dom::element& element, wchar_t unit, int index) {
    const tool::ustring mask = fitted_mask(element);
    return index >= 0 && index < mask.length() && suits(mask[index], unit);
}

int masked_edit::position_at(view::view& view, dom::element& element, gfx::point point) {
    const gfx::text_hit hit = hit_at(view, element, point);
    return nearest_editable(mask_of(element), hit.index, !hit.trailing);
}

bool masked_edit::move_caret(view::view& view, dom::element& element, caret_move move, bool extend) {
    using enum caret_move;
    if (!edit::move_caret(view, element, move, extend))
        return false;
    if (!extend) {
        // The direction in which the move was really made decides where to search first. With
        // "##-##", a step right onto the literal at 2 goes on to 3, and end goes back from 5 to 4.
        const caret_move made = mirrored(element, move);
        const bool forward = made == home || made == right || made == word_right;
        set_caret(view, element, nearest_editable(mask_of(element), caret(element), forward), false);
    }
    return true;
}

int masked_edit::delete_range(dom::element& element, text_range range) {
    const tool::ustring mask = fitted_mask(element);
    // The range may reach past a mask that has become shorter, and substr throws for a start
    // beyond the end.
    range = {std::min(range.start, mask.length()), std::min(range.end, mask.length())};
    splice_text(element, range, laid_into(mask.view().substr(range.start, range.end - range.start), {}));
    // The new caret position: the first editable one in the range, or the end of the range if it
    // has none.
    return std::min(find_editable(mask, range.start, true).value_or(range.end), range.end);
}

int masked_edit::insert_text(dom::element& element, std::wstring_view text) {
    if (text.empty())
        return caret(element);
    const tool::ustring mask = fitted_mask(element);
    const int start = std::min(caret(element), mask.length());
    // Everything from the caret on is replaced, so editable positions that the inserted text does
    // not reach become blank.
    splice_text(element, {start, mask.length()}, laid_into(mask.view().substr(start), text));
    // The caret goes to the last editable position of the mask, but never back before where it
    // was.
    return std::max(find_editable(mask, mask.length(), false).value_or(start), start);
}

} // namespace behavior
