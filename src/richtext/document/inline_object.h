#pragma once

#include "gfx/image.h"
#include "richtext/document/element.h"
#include "tool/hash_map.h"

#include <memory>

namespace richtext {

/// An element that stands in a line as one character, or floats beside the lines. The document keeps it; its parent is
/// the text block that showed it last.
class inline_object : public element {
public:
    bool is_inline() const override { return true; }

    /// Sizes the object. The font of its place in the text is selected on the surface.
    virtual void layout_object(gfx::graphics& surface) = 0;
    /// From the top of the object to the baseline that it sits on.
    int baseline() const { return baseline_; }

    /// The share of a line's free width that the object asks for; 0 when it has a width of its own.
    virtual int percent_width() const { return 0; }
    /// The most that such an object takes; 0 for no limit.
    virtual int width_limit() const { return 0; }
    /// Sizes such an object for the width that its line gives it.
    virtual void stretch_to(gfx::graphics& /*surface*/, int /*width*/) {}

    /// Paints the object into its part of a line, whose baseline lies `line_baseline` below the top of `area`.
    virtual void paint_at(gfx::graphics& surface, gfx::rect area, int line_baseline) = 0;
    void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) override;

    gfx::point document_origin() const override;

protected:
    using element::element;

    intrinsic_widths measure(gfx::graphics& surface) override;
    void layout_content(gfx::graphics& surface, int width) override;

    int baseline_ = 0;
};

class image_element final : public inline_object {
public:
    static constexpr element_kind class_kind = element_kind::image;

    image_element() : inline_object(tag::img) {}

    element_kind kind() const override { return class_kind; }

    /// Null until the picture has arrived.
    gfx::image* image() const { return slot_.item_as<gfx::image>(); }
    /// The key of the picture in the document's image table; empty without a "src".
    tool::string image_url() const { return slot_.key(); }

    void adjust_style(style& computed) const override;
    css::float_side float_side() const override;

    void layout_object(gfx::graphics& surface) override;
    int percent_width() const override;
    int width_limit() const override { return image_size().width; }
    void stretch_to(gfx::graphics& surface, int width) override;
    void paint_at(gfx::graphics& surface, gfx::rect area, int line_baseline) override;

    ruler_edges column_edges() const override;
    ruler_edges row_edges() const override;
    bool resize_column(int index, int width) override;
    bool resize_row(int index, int height) override;

private:
    void on_attributes_changed() override;
    void copy_properties(const element& source) override;

    gfx::size image_size() const;
    /// The picture's size, or that of its stand-in.
    gfx::size natural_size(gfx::graphics& surface) const;
    void paint_stand_in(gfx::graphics& surface, const gfx::rect& area) const;

    tool::map_entry_ref slot_;
    /// The "src" that the slot was found for.
    tool::ustring bound_source_;
    css::alignment alignment_ = css::alignment::unset;
};

class object_element;

/// Measures and paints an object element.
class object_renderer {
public:
    struct extent {
        gfx::size size;
        int baseline = 0;
    };

    virtual ~object_renderer() = default;

    virtual extent measure(gfx::graphics& surface, const object_element& object) = 0;
    virtual void paint(gfx::graphics& surface, const object_element& object, const gfx::rect& area) = 0;
};

/// Shows the object's "value" attribute, or "?", in a sunken frame.
std::unique_ptr<object_renderer> make_placeholder_renderer();

/// An embedded object that a renderer shows. Without one it keeps its size and paints nothing.
class object_element final : public inline_object {
public:
    static constexpr element_kind class_kind = element_kind::object;

    object_element() : inline_object(tag::widget) {}

    element_kind kind() const override { return class_kind; }

    object_renderer* renderer() const { return renderer_.get(); }
    void set_renderer(std::unique_ptr<object_renderer> renderer);

    void layout_object(gfx::graphics& surface) override;
    void paint_at(gfx::graphics& surface, gfx::rect area, int line_baseline) override;

private:
    std::unique_ptr<object_renderer> renderer_;
    object_renderer::extent extent_;
};

} // namespace richtext
