/*
 * Translates the keyword values of style properties into enumeration codes and back, with tables
 * of words that both directions share. A parser hands its term and table to `read`, together with
 * what none, auto and inherit mean for that property; a writer looks up the code through `write`.
 * Some properties accept more than words, such as numbers, single characters, percentages, URLs or
 * combined flags, and deal with these around the shared lookup. Parsers of terms return whether
 * the term was accepted, while those of plain text always store a result, which is unset when no
 * word fits.
 */
#include "css/values/keyword_text.h"

#include <algorithm>
#include <optional>

#include "css/values/terms.h"
#include "tool/numbers.h"
#include "view/document.h"

namespace css {

namespace {

// One row of a table. The code may be an enumeration or a plain int, as for font weights and page
// breaks.
template <class Code>
struct word {
    std::wstring_view text;
    Code code;
};

/// The words of one enumeration. Where several have the same code, the first is the one written.
template <class Code>
using words = std::span<const word<Code>>;

/// None, auto and inherit arrive as length keywords, not as strings.
template <class Code>
struct keyword_meanings {
    // A meaning left empty makes `read` refuse that keyword.
    std::optional<Code> none{}, auto_{}, inherit{};
};

// For properties where none is the enumeration's zero value. It can be used only with an
// enumeration that has an `inherit` member.
template <class Code>
constexpr keyword_meanings<Code> none_or_inherit = {.none = Code{}, .inherit = Code::inherit};

// Ignores letter case and takes the first row that fits. An unknown word gives an empty result,
// which lets each caller choose its own fallback.
template <class Code>
std::optional<Code> find_word(words<Code> table, std::wstring_view text) {
    for (const word<Code>& row : table) {
        if (tool::equals_ignore_case(row.text, text))
            return row.code;
    }
    return std::nullopt;
}

// `std::type_identity_t` keeps the table out of template deduction: `Code` comes from `out`, and a
// plain array can then convert to a span.
template <class Code>
bool read(Code& out, const tool::value& term, std::type_identity_t<words<Code>> table,
          const keyword_meanings<Code>& keywords = {}) {
    // The keywords are tested before the words, and a keyword term never reaches the table. A
    // "none" row therefore serves terms that hold the word as text, and gives the writers their
    // spelling.
    const std::optional<Code> code = is_none_value(term)                            ? keywords.none
                                     : is_keyword_term(term, length_keyword::auto_) ? keywords.auto_
                                     : is_inherit_value(term)                       ? keywords.inherit
                                                                                    : find_word(table, term.as_text());
    // A refused term leaves `out` with the value it had, so an earlier declaration survives a bad
    // one.
    out = code.value_or(out);
    return code.has_value();
}

// Searches by code, so the order of rows matters where codes repeat. `otherwise` is the answer for
// a code that has no row, and is empty unless the caller gives one.
template <class Code>
tool::ustring write(Code code, std::type_identity_t<words<Code>> table, std::wstring_view otherwise = {}) {
    const auto row = std::ranges::find(table, code, &word<Code>::code);
    return row == table.end() ? otherwise : row->text;
}

// Adds the words in table order, not in the order in which they were once written in a style
// sheet. A space goes before a word only when some text is already there.
template <class Code>
void append_flags(tool::ustring& text, Code code, std::type_identity_t<words<Code>> flags) {
    for (const word<Code>& flag : flags) {
        if (has_flag(code, flag.code))
            text.append(text.empty() ? L"" : L" ").append(flag.text);
    }
}

constexpr word<border_style> border_styles[] = {
    {L"none", border_style::none},   {L"dotted", border_style::dotted},  {L"dashed", border_style::dashed},
    {L"solid", border_style::solid}, {L"double", border_style::double_}, {L"groove", border_style::groove},
    {L"ridge", border_style::ridge}, {L"inset", border_style::inset},    {L"outset", border_style::outset},
    {L"glow", border_style::glow},
};

constexpr word<overflow> overflows[] = {
    {L"none", overflow::none},     {L"visible", overflow::visible}, {L"hidden", overflow::hidden},
    {L"scroll", overflow::scroll}, {L"auto", overflow::auto_},      {L"hidden-scroll", overflow::hidden_scroll},
};

constexpr word<drag_mode> drag_modes[] = {
    {L"none", drag_mode::none},
    {L"only-copy", drag_mode::only_copy},
    {L"only-move", drag_mode::only_move},
    {L"copy-move", drag_mode::copy_move},
};

constexpr word<insert_mode> insert_modes[] = {
    {L"insert", insert_mode::insert},   {L"recycle", insert_mode::recycle}, {L"append", insert_mode::append},
    {L"prepend", insert_mode::prepend}, {L"replace", insert_mode::replace},
};

// After the engine's own words, the spellings that style sheets use for the same cursors: a code is written as the
// first word that has it.
constexpr word<cursor> cursors[] = {
    {L"default", cursor::arrow},
    {L"auto", cursor::arrow},
    {L"text", cursor::text},
    {L"wait", cursor::wait},
    {L"crosshair", cursor::crosshair},
    {L"nw-resize", cursor::nw_resize},
    {L"se-resize", cursor::nw_resize},
    {L"ne-resize", cursor::ne_resize},
    {L"sw-resize", cursor::ne_resize},
    {L"e-resize", cursor::e_resize},
    {L"w-resize", cursor::e_resize},
    {L"n-resize", cursor::n_resize},
    {L"s-resize", cursor::n_resize},
    {L"move", cursor::move},
    {L"no", cursor::no},
    {L"help", cursor::help},
    {L"pointer", cursor::pointer},
    {L"not-allowed", cursor::no},
    {L"ew-resize", cursor::e_resize},
    {L"ns-resize", cursor::n_resize},
    {L"nwse-resize", cursor::nw_resize},
    {L"nesw-resize", cursor::ne_resize},
};

// These are the modes, of which a value has one. The flags that refine a mode have tables of their
// own, because they are added to the code instead of replacing it.
constexpr word<background_repeat> repeat_modes[] = {
    {L"repeat", background_repeat::repeat},     {L"no-repeat", background_repeat::no_repeat},
    {L"repeat-x", background_repeat::repeat_x}, {L"repeat-y", background_repeat::repeat_y},
    {L"stretch", background_repeat::stretch},   {L"expand", background_repeat::expand},
};

constexpr word<background_repeat> stretch_flags[] = {
    {L"keep-ratio", background_repeat::keep_ratio},
};

constexpr word<background_repeat> expand_flags[] = {
    {L"stretch-top", background_repeat::stretch_top},       {L"stretch-bottom", background_repeat::stretch_bottom},
    {L"stretch-left", background_repeat::stretch_left},     {L"stretch-right", background_repeat::stretch_right},
    {L"stretch-middle", background_repeat::stretch_middle},
};

constexpr word<display_model> display_models[] = {
    {L"inline-inside", display_model::inline_inside},
    {L"block-inside", display_model::block_inside},
    {L"table", display_model::table},
};

constexpr word<list_style_type> list_style_types[] = {
    {L"none", list_style_type::none},
    {L"disc", list_style_type::disc},
    {L"circle", list_style_type::circle},
    {L"square", list_style_type::square},
    {L"decimal", list_style_type::decimal},
    {L"lower-roman", list_style_type::lower_roman},
    {L"upper-roman", list_style_type::upper_roman},
    {L"lower-alpha", list_style_type::lower_alpha},
    {L"upper-alpha", list_style_type::upper_alpha},
    {L"tree-line", list_style_type::tree_line},
};

// Oblique is read as italic, and is therefore written back as "italic".
constexpr word<font_style> font_styles[] = {
    {L"normal", font_style::normal},
    {L"italic", font_style::italic},
    {L"oblique", font_style::italic},
};

constexpr word<direction> directions[] = {
    {L"ltr", direction::ltr},
    {L"rtl", direction::rtl},
};

constexpr word<flow> flows[] = {
    {L"vertical", flow::vertical}, {L"horizontal", flow::horizontal},
    {L"h-flow", flow::h_flow},     {L"v-flow", flow::v_flow},
    {L"grid", flow::grid},
};

constexpr word<visibility> visibilities[] = {
    {L"visible", visibility::visible},
    {L"hidden", visibility::hidden},
    {L"collapse", visibility::collapse},
};

constexpr word<display> displays[] = {
    {L"none", display::none},   {L"inline", display::inline_},      {L"inline-block", display::inline_block},
    {L"block", display::block}, {L"list-item", display::list_item},
};

constexpr word<attachment> attachments[] = {
    {L"scroll", attachment::scroll},
    {L"fixed", attachment::fixed},
};

constexpr word<list_position> list_positions[] = {
    {L"outside", list_position::outside},
    {L"inside", list_position::inside},
};

constexpr word<text_decoration> text_decorations[] = {
    {L"none", text_decoration::none},
    {L"underline", text_decoration::underline},
    {L"double-underline", text_decoration::double_underline},
    {L"overline", text_decoration::overline},
    {L"line-through", text_decoration::line_through},
};

// Both spellings give the same code; the first, "prewrap", is the one written.
constexpr word<white_space> white_spaces[] = {
    {L"normal", white_space::normal},   {L"nowrap", white_space::nowrap},    {L"pre", white_space::pre},
    {L"prewrap", white_space::prewrap}, {L"pre-wrap", white_space::prewrap},
};

// There is no row for none: it arrives as a keyword, and `text_transform_to_text` supplies the
// word.
constexpr word<text_transform> text_transforms[] = {
    {L"capitalize", text_transform::capitalize},
    {L"uppercase", text_transform::uppercase},
    {L"lowercase", text_transform::lowercase},
};

constexpr word<transition> transitions[] = {
    {L"blend", transition::blend},
    {L"slide", transition::slide},
    {L"image", transition::image},
    {L"window-blend", transition::window_blend},
    {L"window-slide-ltr", transition::window_slide_ltr},
    {L"window-slide-rtl", transition::window_slide_rtl},
    {L"window-slide-ttb", transition::window_slide_ttb},
    {L"window-slide-btt", transition::window_slide_btt},
};

constexpr word<text_overflow> text_overflows[] = {
    {L"clip", text_overflow::clip},
    {L"ellipsis", text_overflow::ellipsis},
};

constexpr word<float_side> float_sides[] = {
    {L"left", float_side::left},
    {L"right", float_side::right},
};

constexpr word<clear_side> clear_sides[] = {
    {L"left", clear_side::left},
    {L"right", clear_side::right},
    {L"both", clear_side::both},
};

constexpr word<position> positions[] = {
    {L"static", position::static_}, {L"relative", position::relative}, {L"absolute", position::absolute},
    {L"fixed", position::fixed},    {L"popup", position::popup},
};

/// Ordered so that the words of text-align and of vertical-align are each one stretch of it.
constexpr word<alignment> alignments[] = {
    {L"center", alignment::center},
    {L"justify", alignment::justify},
    {L"left", alignment::left},
    {L"right", alignment::right},
    {L"top", alignment::top},
    {L"middle", alignment::middle},
    {L"bottom", alignment::bottom},
    {L"auto", alignment::unset},
    {L"baseline", alignment::baseline},
    {L"sub", alignment::sub},
    {L"super", alignment::super},
    {L"text-top", alignment::text_top},
    {L"text-bottom", alignment::text_bottom},
};

// Takes the first four rows: center, justify, left and right. The bound is a position in
// `alignments`, so inserting or moving a row there changes which words text-align accepts.
constexpr words<alignment> horizontal_alignments = words<alignment>(alignments).first(4);
constexpr words<alignment> vertical_alignments = words<alignment>(alignments).subspan(2);

// Here "center" means the vertical middle, unlike in `alignments`, where it has a code of its own.
// That is why this needs a separate table.
constexpr word<alignment> valign_attribute_words[] = {
    {L"top", alignment::top},
    {L"middle", alignment::middle},
    {L"center", alignment::middle},
    {L"bottom", alignment::bottom},
};

constexpr word<int> font_weights[] = {
    {L"normal", font_weight_normal},
    {L"bold", font_weight_bold},
    {L"bolder", font_weight_bolder},
    {L"lighter", font_weight_lighter},
};

constexpr word<int> page_breaks[] = {
    {L"auto", page_break_auto},
    {L"always", page_break_always},
    {L"avoid", page_break_avoid},
};

// The flag words that may accompany the mode in `code`. Modes other than stretch and expand have
// none, and the empty span makes lookups fail and writers add nothing.
words<background_repeat> flags_of(background_repeat code) {
    switch (repeat_mode(code)) {
    case background_repeat::stretch: return stretch_flags;
    case background_repeat::expand: return expand_flags;
    default: return {};
    }
}

} // namespace

bool parse_border_style(border_style& out, const tool::value& term) {
    return read(out, term, border_styles, none_or_inherit<border_style>);
}

bool parse_overflow(overflow& out, const tool::value& term) {
    // Auto is a value of its own here, so it needs a meaning as a keyword besides its row in the
    // table.
    return read(out, term, overflows, {.none = overflow::none, .auto_ = overflow::auto_, .inherit = overflow::inherit});
}

bool parse_drag_mode(drag_mode& out, const tool::value& term) {
    return read(out, term, drag_modes, none_or_inherit<drag_mode>);
}

bool parse_insert_mode(insert_mode& out, const tool::value& term) {
    return read(out, term, insert_modes, {.inherit = insert_mode::inherit});
}

bool parse_display_model(display_model& out, const tool::value& term) {
    // Without keyword meanings, none, auto and inherit are all refused. The same holds for the
    // other parsers that pass only a table.
    return read(out, term, display_models);
}

bool parse_font_style(font_style& out, const tool::value& term) {
    return read(out, term, font_styles);
}

bool parse_flow(flow& out, const tool::value& term) {
    return read(out, term, flows);
}

bool parse_visibility(visibility& out, const tool::value& term) {
    return read(out, term, visibilities);
}

bool parse_display(display& out, const tool::value& term) {
    return read(out, term, displays, none_or_inherit<display>);
}

bool parse_background_attachment(attachment& out, const tool::value& term) {
    return read(out, term, attachments);
}

bool parse_list_style_position(list_position& out, const tool::value& term) {
    return read(out, term, list_positions);
}

bool parse_white_space(white_space& out, const tool::value& term) {
    return read(out, term, white_spaces);
}

bool parse_text_transform(text_transform& out, const tool::value& term) {
    return read(out, term, text_transforms, none_or_inherit<text_transform>);
}

bool parse_text_align(alignment& out, const tool::value& term) {
    // Of the keywords only inherit is accepted. Words for vertical positions, such as "top", are
    // refused because the span does not include them.
    return read(out, term, horizontal_alignments, {.inherit = alignment::inherit});
}

bool parse_transition(transition& out, const tool::value& term) {
    return read(out, term, transitions, none_or_inherit<transition>);
}

bool parse_text_overflow(text_overflow& out, const tool::value& term) {
    return read(out, term, text_overflows, none_or_inherit<text_overflow>);
}

bool parse_float_side(float_side& out, const tool::value& term) {
    return read(out, term, float_sides, none_or_inherit<float_side>);
}

bool parse_clear_side(clear_side& out, const tool::value& term) {
    return read(out, term, clear_sides, none_or_inherit<clear_side>);
}

bool parse_position(position& out, const tool::value& term) {
    return read(out, term, positions);
}

// Accepts an integer without a unit, a text that is a number throughout, or a word, in that order.
// Numbers are stored as they are, with no check of their range.
bool parse_font_weight(int& out, const tool::value& term) {
    const auto written = tool::read_int(term.as_text());
    if (term.is_int() && term.unit() == tool::value_unit::none)
        out = term.as_int();
    else if (written.covers(term.as_text()))
        out = written.value;
    else
        return read(out, term, font_weights, {.inherit = int_inherit});
    return true;
}

bool parse_list_style_type(list_style_type& out, const tool::value& term) {
    // The words come first, so a character is considered only when no word or keyword fits.
    if (read(out, term, list_style_types, none_or_inherit<list_style_type>))
        return true;
    // Any other single character is the marker itself, kept as its code: one UTF-16 unit, or the code point of a
    // surrogate pair.
    const std::wstring_view marker = term.as_text();
    const auto is_high = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto is_low = [](wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    // A single unit is stored without a look at what it is, even when it is half of a surrogate
    // pair.
    if (marker.size() == 1) {
        out = static_cast<list_style_type>(marker.front());
    } else if (marker.size() == 2 && is_high(marker[0]) && is_low(marker[1])) {
        // Each half carries ten bits. For 0xD83D and 0xDE00 this is 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        out = static_cast<list_style_type>(0x10000 + ((marker[0] - 0xD800) << 10) + (marker[1] - 0xDC00));
    } else {
        // An empty text ends here too, as does a longer one that is no known word; `out` is
        // untouched.
        return false;
    }
    return true;
}

bool parse_direction(direction& out, const tool::value& term) {
    // Any text that is not empty counts as accepted. When it is neither of the two words, `out`
    // keeps its former direction and the result is still true.
    return read(out, term, directions) || !term.as_text().empty();
}

bool parse_vertical_align(alignment& out, const tool::value& term) {
    // Resetting first means that a refused term leaves the alignment unset, where most parsers
    // here would keep the earlier value.
    out = alignment::unset;
    return read(out, term, vertical_alignments, {.auto_ = alignment::unset, .inherit = alignment::inherit});
}

// Called once for each term of the property, with `out` carrying the state between calls. A mode
// replaces the whole code, including flags gathered before it, so flags take effect only after
// their mode.
bool parse_background_repeat(background_repeat& out, const tool::value& term) {
    if (read(out, term, repeat_modes))
        return true;
    background_repeat flag{};
    // Only flags that belong to the current mode are added. After "expand", "stretch-left" gives
    // expand with that one flag.
    if (read(flag, term, flags_of(out))) {
        out = out | flag;
        return true;
    }
    // A flag of the other mode is accepted but has no effect: it is read into the local variable,
    // and `out` stays as it is.
    return read(flag, term, stretch_flags) || read(flag, term, expand_flags);
}

bool parse_text_decoration(text_decoration& out, std::span<const tool::value> terms) {
    // Gathered in a local variable, so that one bad term refuses the whole list without changing
    // `out`. An empty list gives none.
    text_decoration flags = text_decoration::none;
    for (const tool::value& term : terms) {
        text_decoration flag{};
        if (!read(flag, term, text_decorations, none_or_inherit<text_decoration>))
            return false;
        // Codes above none are combined. Others replace what was gathered, so "underline none
        // overline" ends as overline alone.
        flags = flag > text_decoration::none ? flags | flag : flag;
        // Inherit cannot be combined with other words; the terms after it are not read.
        if (flag == text_decoration::inherit)
            break;
    }
    out = flags;
    return true;
}

bool parse_cursor(cursor& out, const tool::value& term, view::document* document, std::string_view referrer) {
    if (!is_url_term(term))
        return read(out, term, cursors, {.auto_ = cursor::arrow});
    // A URL needs a document to load it. Without one, or when no cursor comes back, the term is
    // refused and `out` is left alone.
    const std::optional<int> loaded = document ? document->cursor_by_url(narrow_text(term), referrer) : std::nullopt;
    if (loaded)
        out = static_cast<cursor>(*loaded);
    return loaded.has_value();
}

bool parse_page_break(int& out, const tool::value& term) {
    length share_of_page;
    // Everything but a percentage goes to the words, including a term that reads as some other
    // kind of length.
    if (!parse_length_value(share_of_page, term) || !share_of_page.is_percent())
        return read(out, term, page_breaks, {.auto_ = page_break_auto});
    // A percentage is stored directly as the code, limited to the range between the two constants.
    // std::clamp requires that `page_break_always` is not above `page_break_avoid`.
    out = std::clamp(share_of_page.percentage(), page_break_always, page_break_avoid);
    return true;
}

// Like the other writers that pass only a table, this gives an empty text for a code without a
// row.
tool::ustring border_style_to_text(border_style code) {
    return write(code, border_styles);
}

tool::ustring overflow_to_text(overflow code) {
    return write(code, overflows);
}

tool::ustring drag_mode_to_text(drag_mode code) {
    return write(code, drag_modes);
}

tool::ustring insert_mode_to_text(insert_mode code) {
    return write(code, insert_modes);
}

tool::ustring list_style_type_to_text(list_style_type code) {
    return write(code, list_style_types);
}

tool::ustring flow_to_text(flow code) {
    return write(code, flows);
}

tool::ustring visibility_to_text(visibility code) {
    return write(code, visibilities);
}

tool::ustring display_to_text(display code) {
    return write(code, displays);
}

tool::ustring attachment_to_text(attachment code) {
    return write(code, attachments);
}

tool::ustring white_space_to_text(white_space code) {
    return write(code, white_spaces);
}

tool::ustring transition_to_text(transition code) {
    return write(code, transitions);
}

tool::ustring float_side_to_text(float_side code) {
    return write(code, float_sides);
}

tool::ustring clear_side_to_text(clear_side code) {
    return write(code, clear_sides);
}

tool::ustring position_to_text(position code) {
    return write(code, positions);
}

tool::ustring cursor_to_text(cursor code) {
    // An unset cursor gives an empty text, while a set one without a row gives "url()". The
    // address cannot be written, as the code does not hold it.
    return is_set(code) ? write(code, cursors, L"url()") : tool::ustring();
}

tool::ustring font_style_to_text(font_style code) {
    // Testing for unset first keeps "nothing was set" apart from a set code that has no row, for
    // which the last argument is written. The next two writers work the same way.
    return is_set(code) ? write(code, font_styles, L"italic") : tool::ustring();
}

tool::ustring list_position_to_text(list_position code) {
    return is_set(code) ? write(code, list_positions, L"inside") : tool::ustring();
}

tool::ustring text_overflow_to_text(text_overflow code) {
    return is_set(code) ? write(code, text_overflows, L"ellipsis") : tool::ustring();
}

tool::ustring text_transform_to_text(text_transform code) {
    // The fallback is chosen by code: "none" for none, which has no row, and an empty text for
    // anything else not in the table.
    return write(code, text_transforms, code == text_transform::none ? L"none" : L"");
}

tool::ustring alignment_to_text(alignment code) {
    // The test for unset must come before the lookup, because the table has a row for it and would
    // answer "auto".
    return is_set(code) ? write(code, alignments, code == alignment::inherit ? L"inherit" : L"{unknown}")
                        : tool::ustring();
}

tool::ustring background_repeat_to_text(background_repeat code) {
    if (!is_set(code))
        return {};
    // The mode comes first and its flags follow, as `parse_background_repeat` needs them to be
    // read again: expand with its left flag gives "expand stretch-left".
    tool::ustring text = write(repeat_mode(code), repeat_modes);
    append_flags(text, code, flags_of(code));
    return text;
}

tool::ustring text_decoration_to_text(text_decoration code) {
    // None stands for the absence of flags, so its word is looked up on its own. Several flags are
    // separated by spaces, as in "underline overline".
    tool::ustring text = code == text_decoration::none ? write(code, text_decorations) : tool::ustring();
    append_flags(text, code, text_decorations);
    return text;
}

tool::ustring int_to_text(int number) {
    return number == int_unset ? tool::ustring() : tool::int_to_text(number);
}

void parse_alignment_wtext(alignment& out, std::wstring_view text) {
    // The template argument is spelled out because an array cannot be matched to a span by
    // deduction. "auto" and an unknown word both give unset, so the caller cannot tell them apart.
    out = find_word<alignment>(alignments, text).value_or(alignment::unset);
}

void parse_halign_wtext(alignment& out, std::wstring_view text) {
    // The input is plain text, not a term, so inherit arrives as an ordinary word and is compared
    // here. It is used only when the table has no match.
    const bool inherits = tool::equals_ignore_case(text, L"inherit");
    out = find_word(horizontal_alignments, text).value_or(inherits ? alignment::inherit : alignment::unset);
}

void parse_valign_wtext(alignment& out, std::wstring_view text) {
    out = find_word<alignment>(valign_attribute_words, text).value_or(alignment::unset);
}

void parse_alignment_text(alignment& out, std::string_view text) {
    // The converted text is a temporary that lives until the call returns; the view passed on must
    // not be kept. The two functions below do the same.
    parse_alignment_wtext(out, tool::ustring::from_ansi(text));
}

void parse_halign_text(alignment& out, std::string_view text) {
    parse_halign_wtext(out, tool::ustring::from_ansi(text));
}

void parse_valign_text(alignment& out, std::string_view text) {
    parse_valign_wtext(out, tool::ustring::from_ansi(text));
}

} // namespace css
