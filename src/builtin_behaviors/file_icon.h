#pragma once

#include "dom/behavior/event_handler.h"
#include "gfx/image.h"

namespace behavior {

/// Paints the shell's icon for a file name as the element's foreground image. The file need not exist.
class file_icon final : public event_handler {
public:
    std::string_view name() const override { return "file-icon"; }
    behavior::control_type control_type() const override { return control_type::none; }

    void on_attached(view::view&, dom::element&) override;
    bool draw_foreground(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;

private:
    bool is_large_ = false;

    // The shell is asked again only when the name changes.
    tool::ustring file_name_;
    tool::handle<gfx::image> icon_;
};

} // namespace behavior
