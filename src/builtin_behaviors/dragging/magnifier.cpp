#include "builtin_behaviors/dragging/magnifier.h"

#include "tool/numbers.h"
#include "view/element_search.h"
#include "view/view.h"

#include <cmath>

namespace behavior {
namespace {

constexpr int step_timer = 0;
constexpr unsigned step_milliseconds = 1;

double number_attribute(const dom::element& element, std::string_view name, double fallback) {
    const tool::ustring text = element.attributes.get(html::attribute_atom(name));
    const auto number = tool::read_real(text);
    return number.covers(text) ? number.value : fallback;
}

/// A limit of 0 is none.
css::length scaled(int base, double scale, int limit) {
    const int pixels = tool::truncate_to_int(base * scale);
    return css::length::px(limit > 0 ? std::min(pixels, limit) : pixels);
}

double distance_to(gfx::span range, int position) {
    return std::max({range.first - position, position - range.last, 0});
}

} // namespace

/// Watches the pointer all over the window. The magnifier takes it out of the window before it goes itself.
class magnifier::lens final : public event_handler {
public:
    lens(magnifier& owner, dom::element& element) : owner_(&owner), element_(element) {}

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return control_type::none; }

    void on_detached(view::view&, dom::element&) override {
        if (magnifier* owner = std::exchange(owner_, nullptr))
            owner->lens_ = nullptr;
    }

    bool on_mouse(view::view& view, dom::element&, view::mouse_event& event) override {
        if (owner_ && event.is_bubbling(view::mouse_code::leave))
            owner_->aim(view, element_, std::nullopt);
        else if (owner_ && event.is_bubbling(view::mouse_code::move))
            owner_->aim(view, element_, view.last_mouse().point);
        return false;
    }

private:
    magnifier* owner_;
    dom::element& element_;
};

void magnifier::on_attached(view::view& view, dom::element& element) {
    const double radius = number_attribute(element, "radius", 200);
    radius_x_ = std::clamp(number_attribute(element, "radius-x", radius), 0.1, 1000.0);
    radius_y_ = std::clamp(number_attribute(element, "radius-y", radius), 0.1, 1000.0);
    magnification_ = std::clamp(number_attribute(element, "magnification", 2), 1.0, 10.0);
    magnification_step_ = std::clamp(number_attribute(element, "magnification-step", 0.15), 0.1, 2.0);

    const tool::ustring selectors = element.attributes.get(html::attribute_atom("magnify"));
    if (selectors.empty())
        return;
    lens_ = tool::make_handle<lens>(*this, element);
    view.attach_window_handler(*lens_);
    for (const auto& found : view::select_elements(&element, selectors)) {
        found->ensure_inline_style().transition = css::transition::none;
        items_.push_back({found});
    }
}

void magnifier::on_detached(view::view& view, dom::element&) {
    if (const tool::handle<event_handler> watcher = lens_)
        view.detach_window_handler(*watcher);
    items_.clear();
}

bool magnifier::on_timer(view::view& view, dom::element& element, int) {
    return step(view, element);
}

/// Without a pointer, all items head back to their own size.
void magnifier::aim(view::view& view, dom::element& element, std::optional<gfx::point> pointer) {
    bool changing = false;
    for (item& magnified : items_) {
        magnified.target_scale = pointer ? scale_at(*pointer, magnified.element->content_box_in_view()) : 1;
        changing |= magnified.target_scale != magnified.scale;
    }
    if (!changing)
        return;
    view.start_element_timer(element, step_milliseconds, step_timer);
    if (pointer)
        step(view, element);
}

double magnifier::scale_at(gfx::point pointer, const gfx::rect& box) const {
    // Distances along the shorter radius count for more.
    const double longer = std::max(radius_x_, radius_y_);
    const double distance = std::hypot(distance_to(box.columns(), pointer.x) * longer / radius_x_,
                                       distance_to(box.rows(), pointer.y) * longer / radius_y_);
    const double nearness = 1 - distance / std::hypot(radius_x_, radius_y_);
    return std::max(nearness, 0.0) * (magnification_ - 1) + 1;
}

/// Answers whether any item changed.
bool magnifier::step(view::view& view, dom::element& element) {
    bool changing = false;
    // A restyle runs scripts, which may detach this behaviour and so empty the list.
    for (std::size_t index = items_.size(); index-- > 0 && index < items_.size();) {
        view.invalidate_rect(items_[index].element->ink_box_in_view());
        if (items_[index].scale != items_[index].target_scale) {
            changing = true;
            step_item(view, items_[index]);
        }
    }
    view.updates.schedule(view, element.parent ? element.parent : &element, true);
    return changing;
}

void magnifier::step_item(view::view& view, item& magnified) const {
    const tool::handle<dom::element> element = magnified.element;
    if (!magnified.base_size)
        magnified.base_size = element->size;
    magnified.scale = std::clamp(magnified.target_scale, magnified.scale - magnification_step_,
                                 magnified.scale + magnification_step_);
    const gfx::size base = *magnified.base_size;
    const double scale = magnified.scale;

    const html::attr mark = html::attribute_atom("magnified");
    if (scale == 1)
        element->remove_attribute(mark);
    else
        element->set_attribute(mark, tool::ustring::format(L"%.2f", std::floor(scale * 4 + 0.1) / 4));

    const dom::style_handle declared = &element->computed_style(view);
    dom::style& sizes = element->ensure_inline_style();
    sizes.width = scaled(base.width, scale, declared->max_width.pixels_x_in(*element));
    sizes.height = scaled(base.height, scale, declared->max_height.pixels_y_in(*element));
}

} // namespace behavior
