/*
 * Runs the editor as a text area whose value is plain text. Blocks from the host are answered here
 * for text, selection and caret, and other kinds go on to the base class. Sizes follow "cols" and
 * "rows" where the element carries them and mostly fall back to the base class's measuring
 * otherwise. The base class's set_value and get_value reach load_text and content_text here, so
 * the element's value and the host's text take the same path.
 */
#include "richtext/behaviors/plaintext_behavior.h"

#include "dom/behavior/method_call.h"
#include "richtext/behaviors/script_methods.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/selection.h"
#include "view/view.h"

namespace richtext {
namespace {

using behavior::method_kind;

// Passed as the fallback when "cols" is read, which happens just for an element that has the
// attribute; one without it is measured by the base class.
constexpr int default_columns = 20;
// Reaches a textarea without "rows", which is then four lines high; other elements without it are
// measured by the base class.
constexpr int default_rows = 4;

html::attr attribute(std::string_view name) {
    return dom::attribute_name_atom(name);
}

/// The reason of the events around a text that the host sets.
constexpr int host_text_reason = 4;

} // namespace

plaintext_behavior::plaintext_behavior() {
    set_text_mode(text_mode::plain);
}

void plaintext_behavior::on_attached(view::view& view, dom::element& element) {
    // The base class may set a mode from "type" while it attaches, so the mode from "wrap" is set
    // after it and is the one that stays.
    richtext_behavior::on_attached(view, element);
    set_text_mode(element.attributes.get(attribute("wrap")) == L"off" ? text_mode::plain : text_mode::plain_wrapped);
}

bool plaintext_behavior::on_method_call(view::view& view, dom::element& element, behavior::method_call& call) {
    richtext::document* whole = document();
    richtext::selection& current = selection();
    switch (call.kind) {
    case method_kind::get_text: {
        auto& block = static_cast<behavior::text_params&>(call);
        // The block takes a bare pointer, so the text is kept in a member; a local string would be
        // gone when the host reads it.
        content_text(text_out_);
        block.text = text_out_.c_str();
        block.length = static_cast<std::uint32_t>(text_out_.length());
        return true;
    }
    case method_kind::set_text: {
        const auto& block = static_cast<const behavior::text_params&>(call);
        // The two events bracket the load and carry the same reason. A null text pointer loads an
        // empty text, whatever length the block gives.
        send_value_changing(view, host_text_reason);
        load_text(block.text ? std::wstring_view(block.text, block.length) : std::wstring_view());
        post_value_changed(view, host_text_reason);
        return true;
    }
    case method_kind::get_selection: {
        auto& block = static_cast<behavior::selection_params&>(call);
        const std::optional<int> start = whole ? position_to_offset(*whole, current.start()) : std::nullopt;
        const std::optional<int> end = whole ? position_to_offset(*whole, current.end()) : std::nullopt;
        // Without a document, or when either end has no offset in the plain text, the call counts
        // as not handled and the block stays untouched.
        if (!start || !end)
            return false;
        block.start = *start;
        block.end = *end;
        return true;
    }
    case method_kind::set_selection: {
        const auto& block = static_cast<const behavior::selection_params&>(call);
        select_offsets(*this, static_cast<int>(block.start), static_cast<int>(block.end));
        return true;
    }
    case method_kind::replace_selection: {
        const auto& block = static_cast<const behavior::text_params&>(call);
        // The call counts as handled even when the editor is read-only or the text is null and
        // nothing is inserted.
        if (is_editable() && block.text)
            insert_text(*this, std::wstring_view(block.text, block.length));
        return true;
    }
    case method_kind::get_caret_rect: {
        const gfx::rect area = to_view_rect(current.bounding_rect());
        static_cast<behavior::caret_rect_params&>(call).set(area);
        return true;
    }
    case method_kind::get_selected_text: {
        if (whole)
            static_cast<behavior::text_callback_params&>(call).emit(selected_plain_text(*this));
        return true;
    }
    default: return richtext_behavior::on_method_call(view, element, call);
    }
}

bool plaintext_behavior::on_script_call(view::view& view, dom::element& element, std::string_view name,
                                        std::span<const tool::value> arguments, tool::value& result) {
    return call_plain_text_method(*this, view, element, name, arguments, result);
}

bool plaintext_behavior::max_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    // With "cols" the widest and the narrowest width are the same, so the content cannot stretch
    // or shrink the element.
    if (element.attributes.contains(html::attr::cols))
        return min_intrinsic_width(view, element, pixels);
    return richtext_behavior::max_intrinsic_width(view, element, pixels);
}

bool plaintext_behavior::min_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    if (!element.attributes.contains(html::attr::cols))
        return richtext_behavior::min_intrinsic_width(view, element, pixels);
    const int columns = element.attributes.get_int(html::attr::cols, default_columns);
    // The width of one "a" stands for a column: 30 columns of 8 pixels give 240, plus the root's
    // horizontal edges once there is a root.
    const int letter = dom::element_measure_graphics(view, element).text_width(L"a");
    pixels = columns * letter + (root() ? root()->outer_edges().horizontal() : 0);
    return true;
}

bool plaintext_behavior::height_at_width(view::view& view, dom::element& element, int& pixels) {
    // With "rows" the height does not depend on the width, so intrinsic_height answers for both.
    if (element.attributes.contains(html::attr::rows))
        return intrinsic_height(view, element, pixels);
    return richtext_behavior::height_at_width(view, element, pixels);
}

bool plaintext_behavior::intrinsic_height(view::view& view, dom::element& element, int& pixels) {
    if (element.tag != html::tag::textarea && !element.attributes.contains(html::attr::rows))
        return richtext_behavior::intrinsic_height(view, element, pixels);
    const int rows = element.attributes.get_int(html::attr::rows, default_rows);
    // Zero or negative rows give no height, and pixels is left as it was.
    if (rows < 1)
        return false;
    const int line = dom::element_measure_graphics(view, element).text_metrics().height;
    pixels = rows * line + (root() ? root()->outer_edges().vertical() : 0);
    return true;
}

bool plaintext_behavior::baseline(view::view& view, dom::element& element, int& pixels) {
    pixels = behavior::edit_baseline(view, element);
    return true;
}

bool plaintext_behavior::load_text(std::wstring_view text) {
    // One trailing null is dropped, so that a length that counts the terminator does not bring it
    // into the text.
    if (text.ends_with(L'\0'))
        text.remove_suffix(1);
    load_plain_text(*this, text);
    // A focused editor with an empty selection gets its caret at the start of the new text;
    // without the focus the caret is left as the load leaves it.
    if (has_focus() && selection().empty())
        move_caret(*this, caret_move::document_start);
    return true;
}

bool plaintext_behavior::content_text(tool::ustring& text) const {
    if (!document())
        return false;
    text = plain_text(*document());
    return true;
}

} // namespace richtext
