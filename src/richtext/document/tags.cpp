/*
 * Translates element names to ids, and ids to names and categories, from one constant table. An id
 * is the index of its row, so the rows must follow the order of the tag enumerators. Lookups by id
 * go through row_of(), while tag_id() searches a set of names built from the same rows on its
 * first call. Nothing fails on bad input: a name that is not found gives the first row's id, and
 * an id outside the table gives an undefined row.
 */
#include "richtext/document/tags.h"

#include "tool/hash_map.h"

namespace richtext {
namespace {

struct tag_row {
    std::string_view name;
    richtext::category category;
};

constexpr auto inline_ = category::inline_, block = category::block, phrase = category::phrase, head = category::head;

/// In the order of the ids.
constexpr tag_row tag_table[] = {
    {"unknown", category::none},
    {"tt", phrase},
    {"i", phrase},
    {"b", phrase},
    {"u", phrase},
    {"strike", phrase},
    {"s", phrase},
    {"big", phrase},
    {"small", phrase},
    {"sub", phrase},
    {"sup", phrase},
    {"em", phrase},
    {"strong", phrase},
    {"dfn", phrase},
    {"code", phrase},
    {"samp", phrase},
    {"kbd", phrase},
    {"var", phrase},
    {"cite", phrase},
    {"del", phrase},
    {"ins", phrase},
    {"br", phrase},
    {"input", phrase},
    {"select", phrase},
    {"textarea", phrase},
    {"p", block},
    {"text", block},
    {"ul", block},
    {"ol", block},
    {"dl", block},
    {"dir", block},
    {"menu", block},
    {"pre", block},
    {"plaintext", block},
    {"div", block},
    {"center", block},
    {"blockquote", block},
    {"dd", block},
    {"dt", block},
    {"li", block},
    {"form", block},
    {"hr", block},
    {"table", block},
    {"h1", block},
    {"h2", block},
    {"h3", block},
    {"h4", block},
    {"h5", block},
    {"h6", block},
    {"address", block},
    {"a", inline_},
    {"img", inline_},
    {"font", inline_},
    {"basefont", head},
    {"map", inline_},
    {"area", inline_},
    {"html", block},
    {"body", block},
    {"head", block},
    {"td", block},
    {"th", block},
    {"caption", block},
    {"tr", block},
    {"title", head},
    {"isindex", head},
    {"base", head},
    {"style", head},
    {"meta", head},
    {"link", head},
    {"script", head},
    {"option", head},
    {"widget", block},
    {"param", head},
    {"fieldset", block},
    {"legend", block},
    {"cells", category::none},
    {"_total", head},
};
// The extra one is the row of tag::total itself. This catches a missing or surplus row, but not
// two rows that are swapped.
static_assert(std::size(tag_table) == static_cast<std::size_t>(tag::total) + 1);

const tag_row& row_of(tag id) {
    static constexpr tag_row undefined = {"{undefined}", category::none};
    // A negative id becomes a huge number in this cast, so the single comparison below rejects it
    // too.
    const auto index = static_cast<std::size_t>(id);
    return index < std::size(tag_table) ? tag_table[index] : undefined;
}

} // namespace

tag tag_id(std::string_view name) {
    static const tool::atom_table names = [] {
        tool::atom_table table;
        // The names go in by row order, and tag_id() uses the number found as the id, so this
        // order must match the enumerators.
        for (const tag_row& row : tag_table)
            table.add(row.name);
        return table;
    }();
    // A negative result from the search becomes 0, the id of "unknown".
    return static_cast<tag>(std::max(names.find(name), 0));
}

std::string_view tag_name(tag id) {
    return row_of(id).name;
}

category tag_category(tag id) {
    return row_of(id).category;
}

} // namespace richtext
