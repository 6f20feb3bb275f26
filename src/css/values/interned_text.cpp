#include "css/values/interned_text.h"

#include "tool/shared_table.h"

namespace css {

namespace {

template <class Table>
auto intern(typename Table::view_type text) {
    static Table table;
    return table[table.add(text)];
}

} // namespace

tool::string intern_font_family(std::string_view family) {
    // The marker stays out of the table, so that no document can decide its spelling.
    const tool::string& marker = inherit_string();
    return tool::equals_ignore_case(family, marker.view()) ? marker : intern<tool::shared_atom_table>(family);
}

const tool::string& inherit_string() {
    static const tool::string marker = "inherit";
    return marker;
}

tool::string intern_text(std::string_view text) {
    return intern<tool::shared_string_table>(text);
}

tool::ustring intern_text(std::wstring_view text) {
    return intern<tool::shared_watom_table>(text);
}

} // namespace css
