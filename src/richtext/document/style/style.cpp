/*
 * Merging, inheriting, comparing and hashing style records are all walks over the parts' field
 * lists, each with its own action. Several records can be walked in step, so that an action
 * receives the same field of each. A field takes part only through the `fields` of its part: one
 * left out is neither merged nor compared nor hashed. The remembered font is in no list, so it
 * affects neither `equals` nor `hash`.
 */
#include "richtext/document/style/style.h"

#include "css/values/interned_text.h"

namespace richtext {
namespace {

constexpr int default_font_decipoints = 100;
constexpr int thousandths_per_decipoint = 100;

/// Calls `action` with a field of each of the records; an array counts item by item.
template <class T>
void for_each_value(auto& action, T& first, const auto&... others) {
    // `std::array` has a tuple size, so each side or corner counts as a value of its own: merging
    // a rule that sets only the left margin leaves the other three margins as they were.
    if constexpr (requires { std::tuple_size<std::remove_const_t<T>>::value; }) {
        for (std::size_t i = 0; i < first.size(); ++i)
            action(first[i], others[i]...);
    } else {
        action(first, others...);
    }
}

template <class Part, std::size_t Index = 0>
void for_each_field(auto&& action, auto&... records) {
    if constexpr (Index < std::tuple_size_v<decltype(Part::fields(std::declval<Part&>()))>) {
        for_each_value(action, std::get<Index>(Part::fields(records))...);
        for_each_field<Part, Index + 1>(action, records...);
    }
}

void for_all_fields(auto&& action, auto&... records) {
    for_each_field<character_part>(action, records...);
    for_each_field<paragraph_part>(action, records...);
    for_each_field<block_part>(action, records...);
    for_each_field<local_part>(action, records...);
}

template <class Part>
void merge_part(style& target, const style& source) {
    const auto copy_when_set = [](auto& to, const auto& from, const auto& unset) {
        if (!(from == unset))
            to = from;
    };
    // The empty record walks along as the third one, to supply the unset value of each field
    // whatever its type.
    for_each_field<Part>(copy_when_set, target, source, empty_style());
}

template <class T>
bool says_inherit(const T& value) {
    // A type without an inherit value ends at false, so `resolve_against` leaves its fields alone.
    if constexpr (std::is_same_v<T, tool::string>)
        return value == css::inherit_string();
    else if constexpr (std::is_same_v<T, css::length>)
        return value.is_inherit();
    else if constexpr (std::is_same_v<T, css::color>)
        return value == css::color_inherit;
    else if constexpr (std::is_same_v<T, int>)
        return value == css::int_inherit;
    else if constexpr (requires { T::inherit; })
        return value == T::inherit;
    else
        return false;
}

} // namespace

const style& empty_style() {
    static const tool::handle<const style> record = tool::make_handle<style>();
    return *record;
}

void style::merge_character_part(const style& source) {
    merge_part<character_part>(*this, source);
}

void style::merge_paragraph_part(const style& source) {
    merge_part<paragraph_part>(*this, source);
}

void style::merge_block_part(const style& source) {
    merge_part<block_part>(*this, source);
}

void style::merge(const style& source) {
    merge_character_part(source);
    merge_paragraph_part(source);
    merge_block_part(source);
}

void style::merge_sizes(const style& source) {
    for (const auto size : {&style::width, &style::height}) {
        if ((source.*size).is_set())
            this->*size = source.*size;
    }
}

void style::resolve_against(const style& parent) {
    const auto inherit = [](auto& own, const auto& parents) {
        if (says_inherit(own))
            own = parents;
    };
    // Values are copied from `parent` as they stand, so it must be resolved already: an "inherit"
    // left in it would be passed on.
    for_all_fields(inherit, *this, parent);
    // Has to follow the walk, which may just have replaced the font size by the parent's.
    css::resolve_font_size(font_size, parent.font_size);
}

bool style::equals(const style& other) const {
    bool equal = true;
    for_all_fields([&](const auto& a, const auto& b) { equal = equal && a == b; }, *this, other);
    return equal;
}

// Walks the same fields as `equals`, as `style_sheet::intern_style` needs equal records to have
// equal hashes. The factor makes the order count: 1 then 2 gives 1 * 31 + 2 = 33, while 2 then 1
// gives 63.
std::uint32_t style::hash() const {
    std::uint32_t result = 0;
    const auto mix = [&](const auto& value) {
        if constexpr (requires { value.hash(); })
            result = result * 31 + static_cast<std::uint32_t>(value.hash());
        else
            result = result * 31 + static_cast<std::uint32_t>(value);
    };
    for_all_fields(mix, *this);
    return result;
}

gfx::font* style::get_font() const {
    // Looked up once and then kept, so the font fields must be final before the first call.
    if (!font_) {
        // A size of 12000 thousandths of a point becomes 12000 / 100 = 120 decipoints; an unset
        // one becomes 100, which is 10 points.
        font_ = gfx::font_cache::get_font(
            font_family.empty() ? tool::string("Verdana") : font_family,
            font_size.is_set() ? font_size.value / thousandths_per_decipoint : default_font_decipoints,
            font_weight >= css::font_weight_bold, css::or_default(font_style) != css::font_style::normal);
    }
    return font_;
}

} // namespace richtext
