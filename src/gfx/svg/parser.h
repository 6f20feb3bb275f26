#pragma once

#include "gfx/svg/element_record.h"
#include "gfx/svg/gradient.h"
#include "gfx/svg/path_renderer.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace agg_svg {

/// Reads one SVG document and draws it as it goes, each shape at its element's end. There is no tree, so a gradient
/// serves only the shapes that follow it. Text, images, style sheets, references, clipping, masks, markers, filters
/// and animation are not drawn.
class parser {
public:
    /// Draws the document at the size of the canvas, which must be attached to its target.
    explicit parser(gfx::vector_canvas& canvas);

    /// Draws the document to fill the canvas: what it draws at `own_size` is scaled to the canvas's size. `root` is
    /// what the document says of its svg element, when that is its first element.
    parser(gfx::vector_canvas& canvas, gfx::size own_size, std::optional<root_element> root);

    /// Stops quietly at malformed markup, and throws `parse_exception` or `render_logic_exception` at a bad value.
    void parse(std::string_view document);

private:
    void start_element(std::string_view name);
    void head_end(std::string_view name);
    void end_element();

    void dispatch_attribute(std::string_view name, std::string_view value);
    void set_attribute(attribute name, std::string_view value);
    void set_inherited_attribute(attribute name, std::string_view value);
    void set_gradient_attribute(attribute name, std::string_view value);

    void register_gradient();
    void end_stop();

    void draw_current_path();
    void fill_current_path();
    void stroke_current_path();
    gradient* find_gradient(const paint& reference) const;
    gfx::vector_color solid_color(const paint& solid, double opacity) const;

    element_record& current() { return open_elements_.back(); }

    gfx::vector_canvas& canvas_;
    path_renderer renderer_;

    drawing_frame frame_;
    std::optional<root_element> root_;
    bool awaiting_root_ = false; ///< no element has started yet

    /// From the outermost to the innermost, after one record that stands for the document and is never closed.
    std::vector<element_record> open_elements_{1};

    std::unordered_map<std::string, tool::handle<gradient>> gradients_;
    tool::handle<gradient> current_gradient_;
};

} // namespace agg_svg
