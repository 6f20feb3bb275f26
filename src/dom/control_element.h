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

private:
    control_element(const control_element& source) : block(source) {}
};

} // namespace dom
