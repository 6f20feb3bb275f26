/*
 * Sorts the elements of a list into options, groups and the rest, and finds an item's label, its
 * value and the images on it that take clicks. The tests build on each other: the wider item tests
 * rest on is_option, while the label and both image tests depend on is_option_group. A change to
 * what counts as a group therefore also moves labels and click targets.
 */
#include "builtin_behaviors/select/options.h"

#include <algorithm>

namespace behavior {
namespace {

/// How far around its image a glyph or a check box still takes the mouse.
constexpr int image_hit_margin = 2;

bool is_on_foreground_image(view::view& view, dom::element& item, gfx::point point) {
    const dom::style_handle style = &item.computed_style(view);
    const std::optional<gfx::rect> image = item.image_layer_rect(view, style->foreground_layer);
    // The image rectangle is relative to the item, so it is moved to the item's place in the view
    // before the test. The margin is added on all sides: a 10 by 10 image takes hits over 14 by
    // 14.
    return image && (*image + item.position_in_view()).inflated(image_hit_margin, image_hit_margin).contains(point);
}

} // namespace

bool is_option(dom::element& element) {
    // An OPTIONS element is not an option even if its role says so.
    return element.tag == html::tag::option ||
           (element.tag != html::tag::options && dom::is_role(element_role(element).view(), "option"));
}

bool is_option_item(dom::element& element) {
    return element.tag == html::tag::options || is_option(element);
}

bool is_enabled_option_item(dom::element& element) {
    return is_option_item(element) && !element.is_disabled();
}

bool is_selectable_option(dom::element& element) {
    return is_option(element) && !element.is_disabled();
}

bool is_option_group(dom::element& element) {
    const auto has_option_tag = [](const dom::element* node) { return node && node->tag == html::tag::option; };
    const bool is_branch = element.tag == html::tag::options ||
                           (has_option_tag(&element) && std::ranges::any_of(element.children, has_option_tag)) ||
                           dom::is_role(element_role(element).view(), "options");
    // A disabled branch does not count as a group, so it is its own label and its glyph takes no
    // clicks.
    return is_branch && !element.is_disabled();
}

bool is_displayed(dom::element& element) {
    return element.computed_style().is_shown();
}

dom::element& label_of(dom::element& item) {
    dom::element* const first = item.child_at(0);
    return first && is_option_group(item) ? *first : item;
}

tool::value item_value(dom::element& item) {
    const tool::ustring text = item.attributes.get(html::attr::value);
    return text.empty() ? tool::value(item.inner_text()) : tool::value::from_text(text);
}

dom::element* option_item_at(dom::element& list, dom::element* target) {
    if (!target || !target->is_descendant_of(&list, false))
        return nullptr;
    // The check above makes sure that the list is among the ancestors, so the climb ends there at
    // the latest.
    while (target != &list && !is_option_item(*target))
        target = target->parent;
    return target == &list ? nullptr : target;
}

bool is_on_glyph(view::view& view, dom::element& item, gfx::point point) {
    return is_option_group(item) && is_on_foreground_image(view, item, point);
}

bool is_on_check_image(view::view& view, dom::element& item, gfx::point point) {
    return item.tag == html::tag::option && !is_option_group(item) && is_on_foreground_image(view, item, point);
}

} // namespace behavior
