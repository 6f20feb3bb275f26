// What follows when an element gets a new computed style.

#include "css/cascade/list_value.h"
#include "dom/child_walks.h"
#include "dom/paint/child_index.h"
#include "gfx/image.h"
#include "tool/eval/program.h"
#include "view/actor.h"
#include "view/view.h"

namespace dom {
namespace {

/// Whether the element's behaviour of that name was named by another resource than `named_by` says.
bool named_otherwise(element& styled, std::string_view name, std::string_view named_by) {
    const behavior::event_handler* const handler = styled.behaviors().find(name);
    return handler && handler->named_by != named_by;
}

/// A behaviour that stays in the list but is now named by a resource of another origin is made anew, so that it acts
/// with the origin of what names it.
void sync_behavior_list(view::view& view, element& styled, const style& previous, const style& current) {
    const tool::string& names = current.behavior_list;
    const tool::string_array wanted = names == "none" ? tool::string_array() : names.split(' ');
    const std::vector<std::string> present = styled.style_behavior_names();
    for (const std::string& name : present) {
        if (!wanted.contains(name) ||
            named_otherwise(styled, name, css::source_of_name(current.behavior_sources, name)))
            styled.detach_named_behavior(view, name);
    }
    const std::vector<std::string> kept = styled.style_behavior_names();
    for (const tool::string& name : wanted) {
        if (std::ranges::find(kept, name.view()) == kept.end())
            styled.attach_named_behavior(view, name, css::source_of_name(current.behavior_sources, name));
    }
    if (previous.behavior_list != names)
        view.behaviors_changed(styled, previous.behavior_list, names);
}

bool lets_images_play(const style& computed) {
    return !css::is_set(computed.transition) || computed.transition == css::transition::image;
}

void play_animated_images(view::view& view, element& styled, const style& computed) {
    const auto is_animated = [](const gfx::image* image) { return image && image->is_animated(); };
    if (is_animated(styled.background_image(view)) || is_animated(styled.foreground_image(view)))
        view.start_animation(styled, view::animation_type::image, computed);
}

void sync_animation(view::view& view, element& styled, const style& computed) {
    if (computed.is_shown() && lets_images_play(computed))
        play_animated_images(view, styled, computed);
    else if (styled.animation() && (!computed.is_shown() || computed.transition == css::transition::none))
        view.stop_animation(styled);
}

/// Takes up a new `position`, without moving the element on the screen before it is laid out again.
void sync_positioning(element& styled, const style& old_style, const style& new_style) {
    if (css::or_default(old_style.position) == css::or_default(new_style.position))
        return;
    styled.set_flag(element_flags::popup_positioned,
                    new_style.position == css::position::popup || styled.has_state(element_state::popup));
    styled.set_flow_position(std::nullopt);
    if (&old_style == &unresolved_style() || !new_style.is_positioned())
        return;

    styled.set_held_style(old_style);
    const gfx::point old_place = styled.position_in_document();
    styled.set_held_style(new_style);
    styled.position += old_place - styled.position_in_document();
}

void post_assigned_script(view::view& view, element& styled) {
    behavior_event event(&styled, &styled, behavior::event_code::run_assigned_script);
    event.direct = true;
    if (const std::shared_ptr<const view::actor> changer = styled.changed_by())
        event.poster = *changer;
    view.post_behavior_event(event, true);
}

/// Whether a change of style from `old` to `now` may move or grow a box that painting and hit tests look at.
bool changes_boxes(const style& old, const style& now) {
    if (&old == &now)
        return false;
    if (&old == &unresolved_style() || &now == &unresolved_style() || !old.same_layout(now))
        return true;
    const auto layer_moves = [](const image_layer& before, const image_layer& after) {
        return before.repeat != after.repeat || before.position != after.position;
    };
    return old.position != now.position || old.left != now.left || old.top != now.top || old.right != now.right ||
           old.bottom != now.bottom || old.display != now.display || old.float_side != now.float_side ||
           old.hit_margins != now.hit_margins || old.list_style_type != now.list_style_type ||
           old.list_marker_style != now.list_marker_style || old.list_style_position != now.list_style_position ||
           layer_moves(old.background_layer, now.background_layer) ||
           layer_moves(old.foreground_layer, now.foreground_layer);
}

} // namespace

void element::sync_style_behaviors(view::view& view) {
    const auto self = keep_alive(*this);
    const style_handle new_style = style_;
    const style_handle old_style = set_previous_style(new_style);
    if (old_style != new_style)
        retired_style_ = old_style;

    // This comes before the behaviours, which may restyle the element again from within their attachment.
    sync_positioning(*this, *old_style, *new_style);
    if (changes_boxes(*old_style, *new_style))
        note_box_change();
    const dom::style& text_style = has_flag(element_flags::text_restored) ? unresolved_style() : *old_style;
    set_flag(element_flags::text_restored, false);
    if (text_style.rewrites_text() || new_style->rewrites_text())
        on_style_changed(view, text_style, *new_style);
    if (!old_style->same_layout(*new_style)) {
        reset_intrinsic_sizes();
        set_flag(element_flags::box_restyled, old_style != &unresolved_style());
    }

    if (old_style->behavior_list != new_style->behavior_list ||
        old_style->behavior_sources != new_style->behavior_sources)
        sync_behavior_list(view, *this, *old_style, *new_style);
    sync_animation(view, *this, *new_style);
    if (old_style != &unresolved_style() && old_style->is_shown() != new_style->is_shown())
        on_visibility_change(view, new_style->is_shown());

    // A style attribute is compiled again at each resolution, so the script that it assigns is told by its code.
    const tool::eval::program* assigned = new_style->script(event_script::assigned);
    const tool::eval::program* had = old_style->script(event_script::assigned);
    if (assigned && !(had && assigned->same_code(*had)) && !has_flag(element_flags::running_assigned_script))
        post_assigned_script(view, *this);
}

void element::on_visibility_change(view::view& view, bool shown) {
    const auto self = keep_alive(*this);
    behavior_event event(this, this, behavior::event_code::visibility_changed, shown);
    behaviors().tell(behavior::event_group::behavior_event,
                     [&](behavior::event_handler& handler) { handler.on_behavior_event(view, *this, event); });
    view.post_behavior_event(event);

    if (shown) {
        const style_handle computed = &computed_style(view);
        if (!animation() || lets_images_play(*computed))
            play_animated_images(view, *this, *computed);
    }
    for_each_child(*this, [&](element& child) { child.on_visibility_change(view, shown); });
}

} // namespace dom
