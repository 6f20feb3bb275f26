/*
 * Holds the operations on a style record: merging declarations into it, inheriting from a parent,
 * comparing, hashing and caching. Most of them walk the fields through for_each_field, which hands
 * over each field with its traits, and use unresolved_style() as the record of unset values.
 * merge_groups collects what sources declare and inherit_from fills in from the parent. The cache
 * relies on hash() and equals() covering the same fields, so a change to one must be matched in
 * the other.
 */
#include "dom/style.h"

#include "css/cascade/list_value.h"
#include "dom/style_fields.h"
#include "gfx/image.h"
#include "tool/eval/program.h"
#include "tool/narrow_url.h"

namespace dom {
namespace {

// The type of the value decides which marker means "inherit"; an int has two of them. A type
// without a marker gives false and so can inherit only by being unset.
template <typename Value>
bool is_inherit_marker(const Value& value) {
    if constexpr (std::is_same_v<Value, css::length>)
        return value.is_inherit();
    else if constexpr (std::is_same_v<Value, css::color>)
        return value == css::color_inherit;
    else if constexpr (std::is_same_v<Value, int>)
        return value == css::int_inherit || value == css::opacity_inherit;
    else if constexpr (std::is_same_v<Value, tool::string>)
        return value == "inherit";
    else if constexpr (requires { Value::inherit; })
        return value == Value::inherit;
    else
        return false;
}

/// Whether layout cannot tell two values of a field apart.
template <typename Value>
bool lay_out_alike(const Value& a, const Value& b) {
    // Only the presence of a border counts, not its look: solid and dotted are alike, solid and
    // none are not. Likewise visible and hidden take the same room, and only collapse differs.
    if constexpr (std::is_same_v<Value, css::border_style>)
        return (css::or_default(a) == Value::none) == (css::or_default(b) == Value::none);
    else if constexpr (std::is_same_v<Value, css::visibility>)
        return (a == Value::collapse) == (b == Value::collapse);
    else if constexpr (std::is_same_v<Value, css::alignment>)
        return (css::is_set(a) ? a : Value::left) == (css::is_set(b) ? b : Value::left);
    else if constexpr (css::keyword_code<Value>)
        return css::or_default(a) == css::or_default(b);
    else
        return a == b;
}

bool sets_layout_field(const style& record, style_groups groups) {
    bool found = false;
    // A field counts when it has the layout trait and differs from its unset value; once one is
    // found, the others are no longer compared.
    const auto test = [&](field_traits traits, const auto& value, const auto& unset) {
        found = found || (any(traits & field_traits::layout) && !(value == unset));
    };
    for_each_field(groups, test, record, unresolved_style());
    return found;
}

// Adds the weight of the size itself and of the border, padding and margin at both ends of one
// axis, seven lengths in all.
int share_weight_along(const style& record, const css::length& size, side first, side last) {
    int weight = size.share_weight();
    for (const auto* ring : {&record.border_widths, &record.paddings, &record.margins})
        weight += (*ring)[first].share_weight() + (*ring)[last].share_weight();
    return weight;
}

} // namespace

gfx::image* image_of(const image_ref& reference) {
    // The cast is unchecked: the reference must hold an image or nothing.
    return static_cast<gfx::image*>(reference.item());
}

event_script_table::event_script_table(const event_script_table& source) {
    *this = source;
}

event_script_table& event_script_table::operator=(const event_script_table& source) {
    // The array is duplicated, so that writing a slot of one table leaves the other alone; the
    // programs themselves are shared through their handles.
    if (this != &source)
        slots_ =
            source.slots_ ? std::make_unique<std::array<program_handle, event_script_count>>(*source.slots_) : nullptr;
    return *this;
}

event_script_table::~event_script_table() = default;

const event_script_table::program_handle& event_script_table::operator[](int slot) const {
    // Reading a table that has no array yields this shared empty handle and allocates nothing.
    static const program_handle none;
    return slots_ ? (*slots_)[slot] : none;
}

event_script_table::program_handle& event_script_table::operator[](int slot) {
    // Any access through a non-const table creates the array, even one that only reads. Code that
    // just looks should go through a const reference, as hash() does.
    if (!slots_)
        slots_ = std::make_unique<std::array<program_handle, event_script_count>>();
    return (*slots_)[slot];
}

bool event_script_table::any() const {
    return slots_ && std::ranges::any_of(*slots_, [](const program_handle& script) { return script != nullptr; });
}

bool operator==(const event_script_table& a, const event_script_table& b) {
    // Comparing slot by slot through the const operator makes a table without an array equal to
    // one whose slots are all empty.
    for (int slot = 0; slot < event_script_count; ++slot) {
        if (a[slot] != b[slot])
            return false;
    }
    return true;
}

style::style() = default;

// A copy gets a fresh object base and takes the properties and scripts only. The attribute
// declarations, their sources and the font are left behind, whereas assign() does copy the
// declarations and sources.
style::style(const style& source)
    : object(), font_properties(source), text_properties(source), box_properties(source),
      event_scripts(source.event_scripts) {}

style::~style() = default;

void style::assign(const style& source) {
    static_cast<font_properties&>(*this) = source;
    static_cast<text_properties&>(*this) = source;
    static_cast<box_properties&>(*this) = source;
    event_scripts = source.event_scripts;
    attribute_declarations = source.attribute_declarations;
    attribute_sources = source.attribute_sources;
    // The font is dropped, not copied, because the properties it went with have just been
    // replaced.
    font = nullptr;
}

void style::declare_attribute(html::attr atom, tool::ustring text, std::string_view source) {
    attribute_declarations.set(atom, std::move(text));
    // An empty source removes the recorded one; otherwise the new text would stay paired with the
    // source of an older declaration.
    if (source.empty())
        attribute_sources.remove(atom);
    else
        attribute_sources.set(atom, tool::wide_url(source));
}

// Values set in source replace those here, and unset ones leave them alone, so of several merged
// sources the last to set a field wins. A null source changes nothing.
void style::merge_groups(const style* source, style_groups groups) {
    if (!source)
        return;

    const bool with_background = any(groups & style_groups::background);
    // How the field before a declaring source was merged; its source follows it.
    enum class taken { nothing, replaced, joined } previous = taken::nothing;
    const auto merge = [&]<typename Value>(field_traits traits, Value& own, const Value& other, const Value& unset) {
        if constexpr (std::is_same_v<Value, tool::string>) {
            // This relies on the source field being visited directly after the field it belongs
            // to. If a list was replaced by one from another sheet, its source is replaced too; if
            // the list was skipped, previous is nothing and the old source stays.
            if (any(traits & field_traits::declaring_source)) {
                if (previous == taken::replaced)
                    own = other;
                else if (previous == taken::joined)
                    own = css::join_list_sources(own, other);
                return;
            }
        }
        // Reset before the early return, so that a skipped field does not pass on the state of the
        // one before it.
        previous = taken::nothing;
        if (other == unset || (!with_background && any(traits & field_traits::background_only)))
            return;
        previous = taken::replaced;
        if constexpr (std::is_same_v<Value, tool::string>) {
            // A name list may add to the list already here instead of replacing it. Then the
            // sources must be joined as well, to keep both origins.
            if (any(traits & field_traits::name_list)) {
                if (css::joins_list(other))
                    previous = taken::joined;
                own = css::merge_list_value(own, other);
                return;
            }
        }
        own = other;
    };
    for_each_field(groups, merge, *this, *source, unresolved_style());

    if (any(groups & style_groups::scripts)) {
        for (int slot = 0; slot < event_script_count; ++slot) {
            // Scripts are taken over slot by slot; an empty slot in the source does not remove a
            // script set earlier.
            if (const event_script_table& scripts = source->event_scripts; scripts[slot])
                event_scripts[slot] = scripts[slot];
        }
    }
    // Attribute declarations belong to no single group, so only a merge of all groups carries them
    // over.
    if (groups == style_groups::all) {
        const attribute_list& declarations = source->attribute_declarations;
        for (int i = declarations.size() - 1; i >= 0; --i) {
            const html::attr atom = declarations[i].atom;
            const tool::ustring* const declared_by = source->attribute_sources.find(atom);
            // Without a recorded source an empty string is passed, which makes declare_attribute
            // forget any earlier source of that attribute.
            declare_attribute(atom, declarations[i].text,
                              declared_by ? tool::narrow_url(*declared_by) : tool::string());
        }
    }
}

// Font size and line height have rules of their own and are settled before the general pass. The
// parent should have been through its own inheritance already, because its values are copied as
// they stand, markers included.
void style::inherit_from(const style& parent) {
    css::resolve_font_size(font_size, parent.font_size);
    if (!line_height.is_set() || line_height.is_inherit())
        line_height = parent.line_height;
    else if (!line_height.is_percent())
        css::resolve_length_points(line_height, parent.font_size);

    const auto inherit = [](field_traits traits, auto& own, const auto& parents, const auto& unset) {
        // There are two ways to inherit: an explicit marker in a field that allows it, or no value
        // at all in a field that inherits by default.
        if ((any(traits & field_traits::inheritable) && is_inherit_marker(own)) ||
            (any(traits & field_traits::inherits_unset) && own == unset))
            own = parents;
    };
    for_each_field(style_groups::all, inherit, *this, parent, unresolved_style());
}

bool style::has_programs() const {
    bool found = event_scripts.any();
    const auto test = [&](field_traits, const auto& value) {
        // Only types that offer is_calc() can hold a program; fields of other types are passed
        // over at compile time.
        if constexpr (requires { value.is_calc(); })
            found = found || value.is_calc();
    };
    for_each_field(style_groups::all, test, *this);
    return found;
}

// Attribute declarations, their sources and the font are not compared, so records that differ only
// in these are equal.
bool style::equals(const style& other) const {
    return static_cast<const font_properties&>(*this) == other && static_cast<const text_properties&>(*this) == other &&
           static_cast<const box_properties&>(*this) == other && event_scripts == other.event_scripts;
}

std::uint32_t style::hash() const {
    std::uint64_t sum = 0;
    // The rotation makes the order of the fields matter, so the same two values in exchanged
    // fields normally give another sum.
    const auto mix = [&](std::uint64_t word) { sum = (std::rotl(sum, 23) + word) * 0x9E3779B97F4A7C15; };
    const auto add = [&](field_traits, const auto& value) {
        if constexpr (requires { value.hash(); })
            mix(value.hash());
        else
            mix(static_cast<std::uint32_t>(value));
    };
    for_each_field(style_groups::all, add, *this);
    const event_script_table& scripts = event_scripts;
    // Scripts count by address, so the hash is meaningful only within the running process. An
    // empty slot mixes in 0 whether or not the array exists, in agreement with the table's
    // operator==.
    for (int slot = 0; slot < event_script_count; ++slot)
        mix(reinterpret_cast<std::uintptr_t>(scripts[slot].get()));
    // The upper half is returned because multiplication carries the influence of the input bits
    // upwards, leaving the low bits the least mixed.
    return static_cast<std::uint32_t>(sum >> 32);
}

bool style::same_layout(const style& other) const {
    if (this == &other)
        return true;

    // A change between two styles that rewrite the text rebuilds that text, whatever else they hold.
    bool same = !rewrites_text() && !other.rewrites_text();
    // Fields without the layout trait are ignored, and the rest are compared by their effect:
    // changing a border from solid to dotted keeps the layout.
    const auto compare = [&](field_traits traits, const auto& own, const auto& others) {
        same = same && (!any(traits & field_traits::layout) || lay_out_alike(own, others));
    };
    for_each_field(style_groups::all, compare, *this, other);
    return same;
}

bool style::is_box_set() const {
    return sets_layout_field(*this, style_groups::box);
}

bool style::affects_layout() const {
    return sets_layout_field(*this, style_groups::all);
}

bool style::is_fully_anchored() const {
    const auto is_given = [](const css::length& offset) { return offset.is_set() && !offset.is_auto(); };
    // Needs every position value that takes offsets on all four sides to come after relative in
    // the enumeration. An auto offset does not count as given.
    return position > css::position::relative && is_given(left) && is_given(top) && is_given(right) && is_given(bottom);
}

// Covers the vertical axis only; horizontal_share_weight() is its counterpart.
int style::total_share_weight() const {
    return share_weight_along(*this, height, side::top, side::bottom);
}

int style::horizontal_share_weight() const {
    return share_weight_along(*this, width, side::left, side::right);
}

int style_cache::find_or_add(const style& record, bool add) {
    const std::uint32_t hash = record.hash();
    // Different records can share a 32-bit hash, so equals() confirms each candidate.
    const int index = records_.find(hash, [&](const style& cached) { return cached.equals(record); });
    // Without add, a record that is not found gives a negative index; with it, a new style made
    // from the record is stored and its index returned.
    return index >= 0 || !add ? index : records_.add(hash, tool::make_handle<style>(record));
}

} // namespace dom
