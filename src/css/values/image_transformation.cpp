/*
 * Reads the image recolouring functions of a style sheet and keeps each distinct result once in a
 * process-wide table. The function name selects a reader, which checks the arguments and builds a
 * `transformation`; the cache then answers with the index of an equal record or adds a new one.
 * Both cache functions take the table's lock, and nothing is ever removed, so indexes and record
 * addresses stay valid once handed out.
 */
#include "css/values/image_transformation.h"

#include <map>
#include <optional>

#include "css/values/length.h"
#include "gfx/color.h"
#include "platform/critical_section.h"
#include "platform/debug_output.h"

namespace css {

namespace {

// The two containers grow together under `lock`. Nodes of a std::map do not move when others are
// inserted, so the pointers in `records` remain good; a growing vector moves only the pointers
// themselves.
struct transformation_table {
    tool::critical_section lock;
    std::map<transformation, int> indexes;
    std::vector<const transformation*> records; ///< The keys of `indexes`, by index.
};

transformation_table& table() {
    // Built on first use; the language makes this initialisation happen once even if several
    // threads arrive together.
    static transformation_table instance;
    return instance;
}

using reading = std::optional<transformation>;

// Returns the empty reading, so that a reader can report and leave in one statement.
reading refuse(const tool::map_object& call, const char* reason) {
    api::debug_print("CSS ERROR in %S() function: %s\n\t", call.name, reason);
    return std::nullopt;
}

/// A colour term, or a string that holds a colour and no length: "inherit" is a length.
bool parse_color_argument(color& out, const tool::value& argument) {
    if (!argument.is_string())
        return parse_color_value(out, argument);
    length as_length;
    parse_length_wtext(as_length, argument.as_text());
    parse_color_wtext(out, argument.as_text());
    return !as_length.is_set() && out != color_unset;
}

// Does not check the number of arguments; callers do that first. One bad colour refuses the whole
// call.
reading read_colors(transformation_kind kind, const tool::map_object& call) {
    transformation record{kind, {}, {}};
    for (const tool::value_pair& argument : call.items) {
        color read = color_unset;
        if (!parse_color_argument(read, argument.item))
            return refuse(call, "bad color value");
        // Colours are resolved before they are stored, so two spellings of the same RGB colour
        // lead to the same record.
        record.colors.push_back(gfx::resolve_color(read));
    }
    return record;
}

reading read_color_schema(const tool::map_object& call) {
    // Tested before the colours are read, because this one word stands for five system colours,
    // while any other single argument is read as one colour.
    if (call.items.size() == 1 && call.items.item(0).as_text() == L"system") {
        transformation record{transformation_kind::color_schema, {}, {}};
        for (const int index : {COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT, COLOR_3DHIGHLIGHT})
            record.colors.push_back(gfx::resolve_color(system_color(index)));
        return record;
    }
    if (call.items.size() != 1 && call.items.size() != 5)
        return refuse(call, "wrong number of arguments - either 1 or 5");
    return read_colors(transformation_kind::color_schema, call);
}

reading read_contrast_brightness_gamma(const tool::map_object& call) {
    if (call.items.size() != 3)
        return refuse(call, "wrong number of arguments - 3");
    transformation record{transformation_kind::contrast_brightness_gamma, {}, {}};
    for (const tool::value_pair& argument : call.items)
        record.numbers.push_back(argument.item.to_double());
    return record;
}

reading read_colorize(const tool::map_object& call) {
    if (call.items.size() != 1)
        return refuse(call, "wrong number of arguments - 1");
    return read_colors(transformation_kind::colorize, call);
}

reading read_opacity(const tool::map_object& call) {
    if (call.items.size() != 1)
        return std::nullopt;
    const tool::value& opacity = call.items.item(0);
    // A float is the opacity itself, an integer a share of 255: 1.0 is opaque, whereas the integer
    // 1 gives 1 / 255, about 0.004, and 128 about 0.5.
    if (!opacity.is_float() && !opacity.is_int())
        return refuse(call, "bad opacity value");
    return transformation{
        transformation_kind::opacity, {}, {opacity.is_float() ? opacity.as_float() : opacity.as_int() / 255.0}};
}

constexpr struct {
    std::wstring_view name;
    reading (*read)(const tool::map_object& call);
} functions[] = {
    {L"color-schema", read_color_schema},
    {L"contrast-brightness-gamma", read_contrast_brightness_gamma},
    {L"colorize", read_colorize},
    {L"opacity", read_opacity},
};

} // namespace

int transformation_cache::find_or_add(const transformation& record) {
    transformation_table& cache = table();
    const tool::critical_section_guard guard(cache.lock);
    // The index offered is the present number of records, which is where the next line puts a new
    // one. An equal record already there keeps its own index, and nothing is inserted.
    const auto [entry, is_new] = cache.indexes.try_emplace(record, static_cast<int>(cache.records.size()));
    if (is_new)
        cache.records.push_back(&entry->first);
    return entry->second;
}

const transformation* transformation_cache::at(int index) {
    if (index < 0)
        return nullptr;
    transformation_table& cache = table();
    // Needed for reading too, since another thread may be adding a record and moving the vector's
    // storage. The record itself can be used after the lock is released.
    const tool::critical_section_guard guard(cache.lock);
    return index < std::ssize(cache.records) ? cache.records[index] : nullptr;
}

void parse_image_transformation(int& index, const tool::value& term) {
    if (!term.is_named_map())
        return;
    const tool::map_object& call = *term.as_map();
    for (const auto& [name, read] : functions) {
        if (call.name == name) {
            if (const reading record = read(call))
                index = transformation_cache::find_or_add(*record);
            // A known name ends the search even when its arguments were refused, so that it is not
            // also reported as unsupported.
            return;
        }
    }
    api::debug_print("CSS ERROR, function '%s' is not supported\n\t", tool::string::from_wide(call.name));
}

} // namespace css
