#pragma once

#include "richtext/behaviors/richtext_behavior.h"

namespace richtext {

/// The editor as a text area: its value is plain text, its size follows "cols" and "rows", and hosts reach its text
/// and selection through method blocks.
class plaintext_behavior final : public richtext_behavior {
public:
    static constexpr std::string_view behavior_name = "plaintext";

    plaintext_behavior();

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return behavior::control_type::plaintext; }

    void on_attached(view::view& view, dom::element& element) override;
    bool on_method_call(view::view& view, dom::element& element, behavior::method_call& call) override;
    bool on_script_call(view::view& view, dom::element& element, std::string_view name,
                        std::span<const tool::value> arguments, tool::value& result) override;

    bool max_intrinsic_width(view::view& view, dom::element& element, int& pixels) override;
    bool min_intrinsic_width(view::view& view, dom::element& element, int& pixels) override;
    bool height_at_width(view::view& view, dom::element& element, int& pixels) override;
    bool intrinsic_height(view::view& view, dom::element& element, int& pixels) override;
    bool baseline(view::view& view, dom::element& element, int& pixels) override;

    bool load_text(std::wstring_view text) override;
    bool content_text(tool::ustring& text) const override;

private:
    /// What `get_text` hands out, valid until the next call.
    tool::ustring text_out_;
};

} // namespace richtext
