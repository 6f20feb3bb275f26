#pragma once

#include "builtin_behaviors/edit/edit.h"

namespace behavior {

/// An input of the fixed form that its "mask" attribute gives: '#' stands for a digit, '@' for a letter, '_' for
/// either, and any other character for itself. The text has one character for each of the mask.
class masked_edit final : public edit {
public:
    std::string_view name() const override { return "masked-edit"; }

    void on_attached(view::view&, dom::element&) override;
    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool set_text_value(dom::element&, std::wstring_view) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool get_value(dom::element&, tool::value&) override;

private:
    bool overwrite_mode() const override { return true; }
    int max_length(dom::element&) override { return 0; }
    bool accept_char_at(dom::element&, wchar_t unit, int index) override;
    int position_at(view::view&, dom::element&, gfx::point) override;
    bool move_caret(view::view&, dom::element&, caret_move, bool extend) override;
    int delete_range(dom::element&, text_range) override;
    int insert_text(dom::element&, std::wstring_view) override;

    /// `mask` with the letters and digits of `source`, one for each editable position, whether it suits or not.
    static std::wstring laid_into(std::wstring_view mask, std::wstring_view source);
    void fill(dom::element& element, std::wstring_view source);

    /// The mask, which the text is first brought into the shape of if the attribute has changed.
    tool::ustring fitted_mask(dom::element& element);
};

} // namespace behavior
