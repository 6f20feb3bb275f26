/*
 * Builds sheet keys that compare by bytes, and carries them with the chain of importing URLs
 * through a request as lines of text.
 */
#include "css/parse/sheet_place.h"

#include "tool/token_splitter.h"

namespace css {

namespace {

constexpr int max_import_depth = 16;
constexpr char separator = '\n';

tool::string key_part(unsigned number) {
    // Zero padding keeps byte order equal to numeric order: 9 gives 00000009 and 10 gives
    // 0000000a, which sorts after it.
    return tool::string::format("%08x", number);
}

} // namespace

sheet_place sheet_place::in_document(unsigned number) {
    return sheet_place(key_part(number));
}

sheet_place sheet_place::in_master_sheet(unsigned number) {
    // A space sorts before every hex digit, and so before all document keys.
    return sheet_place(' ' + key_part(number));
}

tool::string sheet_place::to_text() const {
    // The key is the first line; the importers follow, outermost first, as from_text reads them.
    tool::string text = key_ + separator;
    for (const tool::string& url : importers_)
        text.append(url).append(separator);
    return text;
}

sheet_place sheet_place::from_text(std::string_view text) {
    tool::token_splitter lines(text, separator);
    std::string_view key;
    lines.next(key);
    sheet_place place(key);
    for (const std::string_view url : lines)
        place.importers_.push(url);
    return place;
}

tool::string sheet_place::order_key(unsigned stretch) const {
    return key_ + key_part(stretch);
}

sheet_place sheet_place::of_import(const tool::string& own_url, unsigned stretch) const {
    sheet_place place(order_key(stretch));
    place.importers_ = importers_;
    place.importers_.push(own_url);
    return place;
}

bool sheet_place::admits(std::string_view url) const {
    // Sixteen importers still pass, seventeen do not.
    return importers_.size() <= max_import_depth && !importers_.contains(url);
}

} // namespace css
