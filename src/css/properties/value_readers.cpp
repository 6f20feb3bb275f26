/*
 * Turns the terms of a declaration into one field, or into the four sides or corners of one. The
 * readers for sides choose by the number of terms between one value for all sides and a clockwise
 * reading, and both take the parser of a single term as an argument, so lengths, colours and
 * positions share the same rules for missing sides. Parsers write straight into the output, so
 * terms taken before a refused one keep their effect. The side colour and position readers index
 * the first term directly and need a list that is not empty.
 */
#include "css/properties/value_readers.h"

#include "css/cascade/list_value.h"

#include <algorithm>

#include "css/values/interned_text.h"
#include "css/values/keyword_text.h"
#include "tool/numbers.h"
#include "view/document.h"

namespace css {

namespace {

// The shape of a reader for one term: it answers whether it took the term, and the helpers below
// count on a refused term leaving the field as it was.
template <class T>
using term_parser = bool (*)(T&, const tool::value&);

/// Two to four terms; any other number changes nothing.
template <class T>
void read_clockwise(dom::sides<T>& out, term_list terms, term_parser<T> parse) {
    // Four terms each have their own side, so nothing is copied and a refused one leaves just its
    // own side unchanged.
    if (terms.size() == 4) {
        parse(out.top, terms[0]);
        parse(out.right, terms[1]);
        parse(out.bottom, terms[2]);
        parse(out.left, terms[3]);
    } else if (terms.size() == 2 || terms.size() == 3) {
        // The second term is read into the left side and copied to the right. `1px 2px` gives top
        // and bottom 1px, left and right 2px; `1px 2px 3px` differs only in the bottom, 3px. The
        // copies are made even if a term was refused, and then carry the value that was already
        // there.
        parse(out.top, terms[0]);
        parse(out.left, terms[1]);
        out.right = out.left;
        if (terms.size() == 3)
            parse(out.bottom, terms[2]);
        else
            out.bottom = out.top;
    }
}

template <class T>
void read_for_all_sides(dom::sides<T>& out, const tool::value& term, term_parser<T> parse) {
    // The left side doubles as the place to read into, and the other sides are touched only after
    // the term is taken.
    if (parse(out.left, term))
        out = dom::sides<T>::all(out.left);
}

bool is_word(const tool::value& term, std::wstring_view word) {
    return tool::equals_ignore_case(term.as_text(), word);
}

/// Keywords and colours are stored as ints, but are no numbers.
bool is_coded(const tool::value& term) {
    return term.is_int() && (term.unit() == tool::value_unit::keyword || is_color_term(term));
}

} // namespace

void read_side_lengths(dom::sides<length>& out, const declaration& source) {
    if (source.terms.size() == 1)
        read_for_all_sides(out, source.first(), parse_length_value);
    else
        read_clockwise(out, source.terms, parse_length_value);
}

void read_side_lengths_always(dom::sides<length>& out, const declaration& source) {
    read_side_lengths(out, source);
    // After an accepted term this repeats a copy already made. It matters when the term was
    // refused: the earlier left value then spreads to the other sides.
    if (source.terms.size() == 1)
        out = dom::sides<length>::all(out.left);
}

void read_side_colors(dom::sides<color>& out, const declaration& source) {
    const term_list terms = source.terms;
    // With two terms, right and bottom are filled only if both colours are taken. The test itself
    // already writes top and left, so a refused second term still leaves the first in top. Three
    // or four go straight to the clockwise reading, and more than four change nothing.
    if (terms.size() == 1)
        read_for_all_sides(out, terms[0], parse_color_value);
    else if (terms.size() > 2 || (parse_color_value(out.top, terms[0]) && parse_color_value(out.left, terms[1])))
        read_clockwise(out, terms, parse_color_value);
}

void read_side_styles(dom::sides<border_style>& out, const declaration& source) {
    read_for_all_sides(out, source.first(), parse_border_style);
}

void read_offsets(dom::sides<length>& out, const declaration& source) {
    const std::size_t count = source.terms.size();
    parse_length_value(out.left, source.first());
    if (count == 1) {
        out = dom::sides<length>::all(out.left);
    } else if (count == 2 || count == 4) {
        // The first term was read into the left side but belongs to the top, so it is moved there
        // before the clockwise reading gives left its own term. `10px 20px` first makes left and
        // top 10px, and ends with top and bottom 10px, left and right 20px.
        out.top = out.left;
        read_clockwise(out, source.terms, parse_length_value);
    }
}

void read_corner_colors(std::array<color, 4>& out, const declaration& source) {
    parse_color_value(out[0], source.first());
    for (std::size_t corner = 1; corner < out.size(); ++corner) {
        // Any count other than four makes all corners equal to the first one, so the second of two
        // colours is ignored. The copy does not depend on the first term having been taken.
        if (source.terms.size() == out.size())
            parse_color_value(out[corner], source.terms[corner]);
        else
            out[corner] = out[0];
    }
}

bool parse_position_component(length& out, const tool::value& term) {
    constexpr std::pair<std::wstring_view, int> places[] = {
        {L"left", 0}, {L"top", 0}, {L"center", 50}, {L"right", 100}, {L"bottom", 100},
    };
    // The words are compared without regard to case and tried before lengths. `right` becomes
    // 100%, while a term such as `10px` matches none of them and is left to the length parser.
    for (const auto& [word, percentage] : places) {
        if (is_word(term, word)) {
            out = length::percent(percentage);
            return true;
        }
    }
    return parse_length_value(out, term);
}

void parse_position_pair(dom::sides<length>& out, const tool::value& first, const tool::value& second) {
    // One word that fits only the other axis is enough to swap both terms. `center left` is
    // reversed by its second word and gives top 50% and left 0%; `center top` is not, and gives
    // left 50% and top 0%.
    const bool reversed =
        is_word(first, L"top") || is_word(first, L"bottom") || is_word(second, L"left") || is_word(second, L"right");
    parse_position_component(reversed ? out.top : out.left, first);
    parse_position_component(reversed ? out.left : out.top, second);
}

void start_position(dom::sides<length>& out, const length& left) {
    out.left = left;
    out.top = length::percent(50);
}

void read_position(dom::image_layer::offsets& out, const declaration& source) {
    const term_list terms = source.terms;
    // Read before the count is looked at, so more than five terms still set the left side, and
    // nothing else.
    parse_position_component(out.left, terms[0]);
    switch (terms.size()) {
    case 1: start_position(out, out.left); break;
    case 2: parse_position_pair(out, terms[0], terms[1]); break;
    case 3:
        // Three terms are left, top and right in that order, not the clockwise order used for
        // four.
        parse_position_component(out.top, terms[1]);
        parse_position_component(out.right, terms[2]);
        break;
    // The fifth term has a field of its own; the first four are then read just as if they stood
    // alone, which is why the case falls through.
    case 5: parse_position_component(out.extra, terms[4]); [[fallthrough]];
    case 4:
        // The first term belongs to the top here, though it was read into the left side above.
        // Only the first four terms are passed on, because the clockwise reading ignores a list of
        // five.
        out.top = out.left;
        read_clockwise<length>(out, terms.first(4), parse_position_component);
        break;
    }
}

void read_size(dom::image_layer::dimensions& out, const declaration& source) {
    parse_length_value(out.width, source.first());
    // With two terms the height starts as a copy of the width and keeps it if the second is
    // refused. With three or more only the width is read, and the height stays as it was.
    if (source.terms.size() <= 2)
        out.height = out.width;
    if (source.terms.size() == 2)
        parse_length_value(out.height, source.terms[1]);
}

void read_repeat(background_repeat& out, const declaration& source) {
    for (const tool::value& term : source.terms) {
        // The first refused term ends the reading, but what the terms before it set remains.
        if (!parse_background_repeat(out, term))
            return;
    }
}

void read_image(dom::image_ref& out, const declaration& source) {
    if (is_url_term(source.first()))
        out = source.image_at(net::combine_url(source.base_url, narrow_text(source.first())));
    else if (is_none_value(source.first()))
        out = source.image_at({});
}

void read_cursor(cursor& out, const declaration& source) {
    parse_cursor(out, source.first(), &source.document, source.requester());
}

void read_text_decoration(text_decoration& out, const declaration& source) {
    parse_text_decoration(out, source.terms);
}

void read_opacity(int& out, const declaration& source) {
    // The fraction is scaled and truncated before the clamp, so values below 0 or above the opaque
    // limit end at those bounds instead of being refused.
    out = std::clamp(tool::truncate_to_int(source.first().to_float() * opacity_scale), 0, opacity_opaque);
}

void read_z_index(int& out, const declaration& source) {
    // A keyword or a colour would otherwise convert to its internal code and pass for a stacking
    // order.
    out = is_coded(source.first()) ? 0 : source.first().to_int();
}

void read_font_family(tool::string& out, const declaration& source) {
    out = is_inherit_value(source.first()) ? inherit_string() : intern_font_family(narrow_text(source.first()));
}

void read_role(tool::ustring& out, const declaration& source) {
    // Takes the text of whatever the first term is, where the set name and the content accept only
    // a string or none.
    out = source.is_just(length_keyword::none) ? tool::ustring() : intern_text(source.first().to_text());
}

void read_set_name(tool::string& out, const declaration& source) {
    // A first term that is neither a string nor none leaves the field as it was.
    if (source.first().is_string())
        out = intern_text(narrow_text(source.first()));
    else if (is_none_value(source.first()))
        out.clear();
}

void read_content(tool::ustring& out, const declaration& source) {
    if (source.first().is_string())
        out = intern_text(source.first().as_text());
    else if (is_none_value(source.first()))
        out.clear();
}

void read_behavior_list(dom::style& style, const declaration& source) {
    if (is_none_value(source.first())) {
        style.behavior_list = intern_text("none");
        style.behavior_sources.clear();
    } else if (source.first().is_string()) {
        // Only the first term has to be a string; the others are joined to it by single spaces, so
        // `"a" "b"` becomes `a b`. The sources are derived from that same joined list, so the two
        // fields must be set together.
        tool::string list = narrow_text(source.first());
        for (const tool::value& term : source.terms.subspan(1))
            list.append(' ').append(narrow_text(term));
        style.behavior_list = intern_text(list);
        style.behavior_sources = list_sources(list, source.source);
    }
}

void read_accept_drop(tool::string& out, const declaration& source) {
    // None has to be caught before the call, since read_set_name would clear the field and the
    // text would be lost.
    if (is_none_value(source.first()))
        out = intern_text("none");
    else
        read_set_name(out, source);
}

} // namespace css
