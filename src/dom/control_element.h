#pragma once

#include "dom/block.h"

namespace dom {

/// INPUT, BUTTON, SELECT, WIDGET and their kin. It lays out and paints as a block, unless the host gives it a window.
class control_element final : public block {
public:
    using block::block;

    dom::content_kind content_kind() const override { return content_kind::control; }
    bool is_void() const override { return tag == html::tag::input; }
    tool::handle<element> clone() override;
    void write_text(tool::text_sink& sink) override;

    /// The behaviours are asked first; without their answer the value is the "value" attribute.
    bool set_value(const tool::value& value) override;
    bool get_value(tool::value& value) override;

    void apply_presentational_attributes(dom::style& target) override;
    bool establishes_float_context() override { return true; }

    // With a window of the host's.
    void init_states_from_attributes(view::view& view) override;
    void layout(view::view& view) override;
    int baseline(view::view& view) override;
    bool on_focus(view::view& view, view::focus_event& event) override;
    int tab_index() override;

private:
    control_element(const control_element& source) : block(source) {}

    /// The window's size is the element's intrinsic size.
    void measure_window();

    std::optional<int> window_baseline_;
    /// The size of the host's window as it was made: what the element measures where its style sets no size.
    gfx::size window_size_;
};

} // namespace dom
