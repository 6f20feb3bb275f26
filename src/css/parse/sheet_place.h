#pragma once

#include <string_view>

#include "tool/string.h"

namespace css {

/// Where a sheet stands among those of its document: its order key, and the sheets whose @import led to it.
///
/// A key is a row of fixed-width numbers, so that keys compare by bytes in document order. A document's n-th sheet has
/// the key (n). Each @import of a sheet with key K starts a new stretch of it; the rules of stretch s get (K, s), and
/// so does, as its own key, the sheet imported at the end of that stretch. Its rules, (K, s, 0) and so on, thus fall
/// between those before and after the @import.
class sheet_place {
public:
    static sheet_place in_document(unsigned number);

    /// Before every sheet of a document, which matters to a style set that inherits one of the master's.
    static sheet_place in_master_sheet(unsigned number);

    /// The form in which a request carries the place, for a sheet that arrives later.
    tool::string to_text() const;
    static sheet_place from_text(std::string_view text);

    tool::string order_key(unsigned stretch) const;

    /// The place of the sheet that this one, whose URL is `own_url`, imports at the end of a stretch.
    sheet_place of_import(const tool::string& own_url, unsigned stretch) const;

    /// The URL of the sheet that imports this one; empty when none does.
    tool::string importer() const { return importers_.empty() ? tool::string() : importers_.back(); }

    /// False for a sheet that would import itself, by way of others or not, and for one that lies too deep.
    bool admits(std::string_view url) const;

private:
    explicit sheet_place(tool::string key) : key_(std::move(key)) {}

    tool::string key_;
    tool::string_array importers_;
};

} // namespace css
