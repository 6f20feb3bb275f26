#pragma once

// The kinds of block that differ from a plain one in little.

#include "dom/block.h"

namespace dom {

class hr_element final : public block {
public:
    explicit hr_element(element* parent) : block(parent, html::tag::hr) {}

    dom::content_kind content_kind() const override { return content_kind::rule; }
    tool::handle<element> clone() override;
    void apply_presentational_attributes(dom::style& target) override;
    bookmark find_positioned_at(view::view& view, gfx::point point) override;
    gfx::rect caret_rect(view::view& view, const bookmark& place) override;
};

/// Its clone is a plain block.
class fieldset_element final : public block {
public:
    explicit fieldset_element(element* parent) : block(parent, html::tag::fieldset) {}

    dom::content_kind content_kind() const override { return content_kind::fieldset; }
};

/// Keeps its text as it was written. Where its type is "*/json", that text is its value.
class script_element final : public block {
public:
    using block::block;

    int line = 0; ///< The line of the source in which its text begins.

    void set_text_units(std::wstring_view units) { edit_text() = units; }

    dom::content_kind content_kind() const override { return content_kind::script; }
    tool::handle<element> clone() override;
    bool append_text(std::wstring_view units) override;
    tool::ustring inner_text() override;
    bool set_value(const tool::value& value) override;
    bool get_value(tool::value& value) override;
};

/// The container at the end of a document for its tooltips and loaded menus. It takes no room and is never written.
class service_element final : public block {
public:
    explicit service_element(element* parent) : block(parent, html::tag::service) {
        state = element_state::synthetic;
        set_flag(element_flags::states_initialized);
    }

    css::display layout_display(view::view&) override { return css::display::none; }
};

} // namespace dom
