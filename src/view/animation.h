#pragma once

#include "dom/fwd.h"
#include "gfx/geometry.h"
#include "tool/object.h"

#include <optional>

namespace view {

/// What `view::start_animation` can make.
enum class animation_type : int { blend = 1, slide = 2, image = 3, script = 9 };

/// The one animation that an element may run. It is started once, stepped by the view until a step answers 0 or it is
/// stopped, and then ended once. It holds no reference to its element.
class animation : public tool::object {
public:
    /// Prepares, and then attaches. `target` is the style that the element is heading for.
    virtual void start(view& view, dom::element& element, const dom::style& /*target*/) { attach(view, element); }

    /// The milliseconds until the next step; 0 when the animation has finished.
    virtual unsigned step(view&, dom::element&, unsigned /*now*/) { return 0; }
    virtual void end(view&, dom::element&) {}

    /// Whether an element that its style hides still shows while this runs.
    virtual bool keeps_visible() const { return true; }

    /// A size that layout takes in place of the element's own.
    virtual std::optional<int> width_override() const { return {}; }
    virtual std::optional<int> height_override() const { return {}; }

    /// True when it painted the element, which then does not paint itself.
    virtual bool paint(gfx::graphics&, view&, dom::element&, gfx::point /*origin*/) { return false; }

    /// What the element is to draw in place of one of its images: the frame that is showing.
    virtual gfx::image* picture_for(gfx::image* image) { return image; }

protected:
    /// Ends the element's running animation and takes its place.
    void attach(view& view, dom::element& element);
};

/// A new animation of this type; null for any other number.
tool::handle<animation> make_animation(animation_type type);

} // namespace view
