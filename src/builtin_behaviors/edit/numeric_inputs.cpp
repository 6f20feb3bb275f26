/*
 * Implements the inputs whose text is a number: one for integers, and a template that shows an
 * amount formatted while it is not being edited. The edit keeps the text as entered;
 * formatted_edit holds a formatted copy beside it, and display_text picks one of the two. Since
 * format renews both that copy and the marks, it has to run after whatever changes the text from
 * outside, and again when the focus is lost.
 */
#include "builtin_behaviors/edit/numeric_inputs.h"

#include "builtin_behaviors/edit/marks.h"
#include "tool/numbers.h"
#include "view/view.h"

#include <cwctype>

namespace behavior {
namespace {

bool is_being_edited(const dom::element& element) {
    return element.has_state(dom::element_state::focus | dom::element_state::current);
}

} // namespace

// ---- number ----

spin_edit::amount number::read_number(std::wstring_view text) const {
    // The result starts as the "no number" constant, and finding it there afterwards counts as
    // having read nothing.
    int read = css::no_long_text;
    css::parse_long_wtext(read, text);
    return read == css::no_long_text ? amount() : read;
}

double number::number_of(const tool::value& value) const {
    return value.to_int();
}

tool::value number::make_value(double number) const {
    // The result is never below -INT_MAX, so INT_MIN cannot come out of here.
    return std::max(tool::truncate_to_int(number), -INT_MAX);
}

bool number::accept_char(dom::element& element, wchar_t unit) {
    // A minus is taken only as the first character of an empty text, and only with a minimum below
    // 0. Without a minimum it is refused.
    const bool is_sign = unit == L'-' && minimum.value_or(0) < 0 && edit_text(element).empty();
    return edit::accept_char(element, unit) && (std::iswdigit(unit) || is_sign);
}

void number::notify_changed(view::view& view, dom::element& element, change_reason reason) {
    // The mark is set first, so that whatever the base class sets off already finds it up to date.
    set_mark(element, mark::invalid, !is_in_range(element));
    edit::notify_changed(view, element, reason);
}

bool number::set_text_value(dom::element& element, std::wstring_view text) {
    const auto read = tool::read_int(text, tool::automatic_radix);
    // The number must make up the whole text or be followed by a percent sign: "50%" gives 50, but
    // "50px" gives 0.
    const bool is_number = read.covers(text) || text.substr(read.length).starts_with(L'%');
    return set_value(element, is_number ? read.value : 0);
}

bool number::set_value(dom::element& element, const tool::value& value) {
    const bool is_number = value.is_int() || value.is_string();
    // Calls the method of edit by name, because the override in this class would lead straight
    // back here. A value that is neither an integer nor a string empties the text.
    return edit::set_text_value(element, is_number ? make_value(value.to_int()).to_text() : tool::ustring());
}

bool number::get_value(dom::element& element, tool::value& value) {
    // Without a readable number the caller's value stays as it was.
    if (const amount read = read_number(edit_text(element)))
        value = make_value(*read);
    return true;
}

// ---- Formatted text ----

template <typename Edit, amount_kind Kind>
void formatted_edit<Edit, Kind>::format(dom::element& element) {
    const std::wstring text = this->edit_text(element);
    const bool had_text = !std::exchange(formatted_text_, {}).empty();
    if (text.empty()) {
        // The marks of an empty text are cleared only if there was a formatted text before.
        if (had_text) {
            set_mark(element, mark::invalid, false);
            set_mark(element, mark::negative, false);
        }
        return;
    }

    const tool::ustring setting = style_attribute(element, "-format").value_or(tool::ustring());
    const std::optional<amount_format> declared = setting.empty() ? std::nullopt : amount_format::parse(setting);
    if (!setting.empty() && !declared) {
        formatted_text_ = L"{FORMAT ERROR}";
        return;
    }
    const std::wstring formatted = format_amount(Kind, text, declared);
    // A text that cannot be formatted is shown as it was entered.
    formatted_text_ = formatted.empty() ? text : formatted;
    set_mark(element, mark::invalid, formatted.empty() || !takes_value(element));
    set_mark(element, mark::negative, formatted.empty() || tool::read_real(std::wstring_view(text)).value < 0);
}

template <typename Edit, amount_kind Kind>
std::wstring_view formatted_edit<Edit, Kind>::display_text(dom::element& element) {
    // The result is a view of the edit's text or of the member, so it must be used before either
    // changes.
    return is_being_edited(element) ? this->edit_text(element) : formatted_text_;
}

template <typename Edit, amount_kind Kind>
void formatted_edit<Edit, Kind>::on_attached(view::view& view, dom::element& element) {
    Edit::on_attached(view, element);
    // Must follow the base class, which reads the limits that takes_value checks for a decimal.
    format(element);
}

template <typename Edit, amount_kind Kind>
bool formatted_edit<Edit, Kind>::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    if (event.is_bubbling(view::focus_code::lost))
        format(element);
    // The shown text has just switched between its two forms, which can differ in length.
    if (!event.sinking())
        this->scroll_to_caret(view, element);
    return Edit::on_focus(view, element, event);
}

template <typename Edit, amount_kind Kind>
bool formatted_edit<Edit, Kind>::set_text_value(dom::element& element, std::wstring_view text) {
    Edit::set_text_value(element, text);
    format(element);
    if (view::view* const view = element.view())
        this->scroll_to_caret(*view, element);
    return true;
}

/// What the user types is judged when the field is left, so that a number is not "invalid" on its way.
template <typename Edit, amount_kind Kind>
void formatted_edit<Edit, Kind>::notify_changed(view::view& view, dom::element& element, change_reason reason) {
    if (!is_being_edited(element)) {
        format(element);
        this->scroll_to_caret(view, element);
    }
    Edit::notify_changed(view, element, reason);
}

// The template's methods are defined in this source file, so another combination needs its own
// line here and an extern declaration in the header.
template class formatted_edit<spin_edit, amount_kind::number>;
template class formatted_edit<edit, amount_kind::currency>;

// ---- decimal ----

spin_edit::amount decimal::read_number(std::wstring_view text) const {
    const auto read = tool::read_real(text);
    return read ? read.value : amount();
}

double decimal::number_of(const tool::value& value) const {
    return value.to_double();
}

tool::value decimal::make_value(double number) const {
    return number;
}

bool decimal::get_value(dom::element& element, tool::value& value) {
    // An empty text leaves the caller's value alone, while a text that is no number gives 0.
    if (const std::wstring& text = edit_text(element); !text.empty())
        value = read_number(text).value_or(0);
    return true;
}

} // namespace behavior
