#pragma once

#include "css/values/color.h"
#include "css/values/keywords.h"
#include "css/values/length.h"
#include "dom/attribute_list.h"
#include "dom/bit_set.h"
#include "dom/fwd.h"
#include "dom/sides.h"
#include "tool/hash_map.h"
#include "tool/object.h"
#include "tool/string.h"

#include <array>

namespace dom {

/// An entry of a document's images. It sees an image that arrives later, and names none once the document is gone.
using image_ref = tool::map_entry_ref;

/// The entry's image; null while there is none.
gfx::image* image_of(const image_ref& reference);

/// A background or foreground image, and how it is placed.
struct image_layer {
    static constexpr int no_transformation = -1;

    struct offsets : sides<css::length> {
        css::length extra; ///< Kept and written back, but never painted from.

        friend bool operator==(const offsets&, const offsets&) = default;
    };

    struct dimensions {
        css::length width, height;

        friend bool operator==(const dimensions&, const dimensions&) = default;
    };

    image_ref image;
    css::background_repeat repeat = css::background_repeat::unset;
    css::attachment attachment = css::attachment::unset;
    offsets position;
    dimensions size;
    int transformation = no_transformation; ///< An index into the process-wide table of transformations.

    friend bool operator==(const image_layer&, const image_layer&) = default;
};

// The groups of a style record. Every field starts at its unset marker, and a field is set when it differs from that.
// Merging, inheriting and hashing follow from the one table of fields in "dom/style_fields.h".

/// Inherited.
struct font_properties {
    tool::string font_family;
    css::length font_size; ///< In points, once computed.
    css::font_style font_style = css::font_style::unset;
    int font_weight = css::int_unset;
    css::length line_height;
    css::white_space white_space = css::white_space::unset;
    css::color color = css::color_unset;
    css::cursor cursor = css::cursor::unset;
    css::direction direction = css::direction::unset;

    friend bool operator==(const font_properties&, const font_properties&) = default;
};

/// Inherited.
struct text_properties {
    css::alignment text_align = css::alignment::unset;
    css::length text_indent;
    image_ref list_style_image;
    css::list_position list_style_position = css::list_position::unset;
    css::list_style_type list_style_type = css::list_style_type::unset;
    css::color list_marker_color = css::color_unset;
    css::length list_marker_size;
    css::border_style list_marker_style = css::border_style::unset;
    tool::string style_set;

    friend bool operator==(const text_properties&, const text_properties&) = default;
};

/// Inherited only where a declaration says so.
struct box_properties {
    /// Of the corners, clockwise from the top left.
    std::array<css::color, 4> background_colors{css::color_unset, css::color_unset, css::color_unset, css::color_unset};
    image_layer background_layer, foreground_layer;
    sides<css::length> border_widths;
    sides<css::color> border_colors = sides<css::color>::all(css::color_unset);
    sides<css::border_style> border_styles = sides<css::border_style>::all(css::border_style::unset);
    sides<css::length> paddings, margins, hit_margins, background_offsets, foreground_offsets;
    css::color outline_color = css::color_unset;
    css::length outline_width;
    css::border_style outline_style = css::border_style::unset;
    css::length outline_offset, outline_shift_x, outline_shift_y;
    css::length width, height, min_width, min_height, max_width, max_height;
    css::display display = css::display::unset;
    css::display_model display_model = css::display_model::unset;
    css::visibility visibility = css::visibility::unset;
    css::float_side float_side = css::float_side::unset;
    css::alignment vertical_align = css::alignment::unset;
    css::flow flow = css::flow::unset;
    css::overflow overflow_x = css::overflow::unset, overflow_y = css::overflow::unset;
    css::transition transition = css::transition::unset;
    css::text_decoration text_decoration = css::text_decoration::unset;
    css::clear_side clear_side = css::clear_side::unset;
    tool::string behavior_list; ///< Names, separated by blanks.
    /// The names of `behavior_list` that a resource of another origin than the document declared, one line each: the
    /// name, a blank and the URL of that resource (`view::foreign_source`). Empty when the document's own did.
    tool::string behavior_sources;
    tool::string context_menu_selector, context_menu_url;
    tool::string context_menu_source; ///< Of the resource that declared `context_menu_url`, as `behavior_sources`.
    tool::ustring role;
    css::text_overflow text_overflow = css::text_overflow::unset;
    css::cursor foreground_image_cursor = css::cursor::unset;
    css::position position = css::position::unset;
    tool::string vertical_scrollbar, horizontal_scrollbar; ///< Names of style sets.
    css::length border_spacing;
    int opacity = css::opacity_unset;
    int page_break_before = css::int_unset, page_break_after = css::int_unset, page_break_inside = css::int_unset;
    css::length left, top, right, bottom;
    int z_index = css::int_unset;
    tool::ustring content;
    css::text_transform text_transform = css::text_transform::unset;
    css::drag_mode draggable = css::drag_mode::unset;
    tool::string accept_drop; ///< A selector list.
    css::insert_mode drop = css::insert_mode::unset;

    friend bool operator==(const box_properties&, const box_properties&) = default;
};

/// The event properties, in the order of their property ids.
enum class event_script {
    hover_on,
    hover_off,
    active_on,
    active_off,
    focus_on,
    focus_off,
    click,
    value_changed,
    size_changed,
    assigned,
    validate,
    key_on,
    key_off,
    double_click,
    timer,
    animation_step,
    animation_end,
    animation_start,
};

inline constexpr int event_script_count = static_cast<int>(event_script::animation_start) + 1;

/// The programs of a style's events, by `event_script`. Most styles have none, and then keep no room for them.
class event_script_table {
public:
    using program_handle = tool::handle<tool::eval::program>;

    event_script_table() = default;
    event_script_table(const event_script_table& source);
    event_script_table& operator=(const event_script_table& source);
    ~event_script_table();

    const program_handle& operator[](int slot) const;
    /// Makes the room for all of them when there is none.
    program_handle& operator[](int slot);
    bool any() const;

    /// Slot by slot: a table without room equals one whose slots are all empty.
    friend bool operator==(const event_script_table& a, const event_script_table& b);

private:
    std::unique_ptr<std::array<program_handle, event_script_count>> slots_;
};

/// Which fields `style::merge_groups` takes.
enum class style_groups : unsigned {
    font = 1,
    text = 2,
    background = 4, ///< The whole box group.
    frame = 8,      ///< The box group without its background, text decoration and opacity.
    scripts = 16,

    inherited = font | text,
    box = background | frame,
    all = inherited | box | scripts, ///< This alone also takes the attribute declarations.
};
DECLARE_BIT_SET(style_groups)

/// The properties that a rule, an attribute or a script declares, or those computed for an element. A computed record
/// is shared by all elements that compute the same, and never changes.
class style : public tool::object, public font_properties, public text_properties, public box_properties {
public:
    style();

    /// Copies the properties and the scripts only.
    style(const style& source);
    style& operator=(const style&) = delete;
    ~style() override;

    /// Indexed by `event_script`.
    event_script_table event_scripts;

    /// The declarations whose names begin with a dash, under the atom of the whole name.
    attribute_list attribute_declarations;
    /// For those of `attribute_declarations` that a resource of another origin than the document declared: its URL.
    attribute_list attribute_sources;

    /// The declarations marked !important, or null.
    tool::handle<style> important;

    /// Kept by `css::style_font`; the font cache owns it.
    mutable gfx::font* font = nullptr;

    tool::eval::program* script(event_script which) const { return event_scripts[static_cast<int>(which)].get(); }

    /// Sets an attribute declaration, declared by `source` (`view::foreign_source`; empty for the document's own).
    void declare_attribute(html::attr atom, tool::ustring text, std::string_view source);

    /// Whether the attribute declarations, and who declared them, are the same.
    bool same_attribute_declarations(const style& other) const {
        return attribute_declarations == other.attribute_declarations && attribute_sources == other.attribute_sources;
    }

    /// Takes the properties, scripts and attribute declarations, and keeps its own `important`.
    void assign(const style& source);

    /// Every field of these groups that is set in `source` replaces the one here. Null changes nothing.
    void merge_groups(const style* source, style_groups groups);

    /// Replaces the inherit markers, and the unset fields of the font group, by the parent's values. The font size and
    /// the line height are resolved against the parent's font size; a calc() font size stays.
    void inherit_from(const style& parent);

    /// Whether the record holds an event script or a calc() length.
    bool has_programs() const;

    /// Over the properties and the scripts.
    bool equals(const style& other) const;
    std::uint32_t hash() const;

    /// Whether a change from this record to `other` needs no new layout.
    bool same_layout(const style& other) const;

    /// Whether a field of the box group that bears on geometry is set.
    bool is_box_set() const;

    /// Whether a field of any group that bears on geometry is set.
    bool affects_layout() const;

    /// Positioned out of flow or as a popup, with all four offsets given.
    bool is_fully_anchored() const;

    /// The sums of the share weights among the seven vertical, and the seven horizontal lengths of the box.
    int total_share_weight() const;
    int horizontal_share_weight() const;

    bool is_displayed() const { return css::or_default(display) != css::display::none; }
    bool is_shown() const { return is_displayed() && css::or_default(visibility) == css::visibility::visible; }
    bool takes_space() const { return is_displayed() && visibility != css::visibility::collapse; }
    bool is_floating() const { return css::or_default(float_side) != css::float_side::none; }
    bool is_positioned() const { return position > css::position::static_; }
    bool is_out_of_flow() const { return position == css::position::absolute || position == css::position::fixed; }
    bool is_rtl() const { return direction == css::direction::rtl; }
    bool has_list_marker() const {
        return display == css::display::list_item && css::or_default(list_style_type) != css::list_style_type::none;
    }
    bool has_outline() const { return css::or_default(outline_style) != css::border_style::none; }
    bool rewrites_text() const { return !content.empty() || text_transform > css::text_transform::none; }
    int used_opacity() const { return opacity < 0 ? css::opacity_opaque : opacity; }

    /// The larger of the two overflow codes; unset reads as none.
    css::overflow max_overflow() const { return std::max({overflow_x, overflow_y, css::overflow::none}); }
    bool clips() const { return max_overflow() > css::overflow::visible; }

    /// With no overflow given along an axis, the box grows to its content.
    bool grows_x() const { return overflow_x <= css::overflow::none; }
    bool grows_y() const { return overflow_y <= css::overflow::none; }

    /// Whether the height is that of the content, whatever the overflow.
    bool height_follows_content() const {
        return !height.is_set() || height.is_auto() || height.is_min_intrinsic() || height.is_max_intrinsic();
    }
};

using style_handle = tool::handle<const style>;

/// The record, with every field unset, that an element holds until its style is computed. It lives as long as the
/// module, and holds a reference on itself, so that no release, however late, deletes it.
inline const style& unresolved_style() {
    struct lasting_style : style {
        lasting_style() { add_ref(); }
    };
    static const lasting_style record;
    return record;
}

/// The computed styles of one document, each kept once, so that equal styles are the same record.
class style_cache {
public:
    /// The index of the record equal to `record`. When there is none: -1, or with `add` the index of a new copy.
    int find_or_add(const style& record, bool add);
    style_handle intern(const style& record) { return records_[find_or_add(record, true)]; }

    int size() const { return records_.size(); }
    void clear() { records_.clear(); }

private:
    tool::handle_map<style> records_;
};

} // namespace dom
