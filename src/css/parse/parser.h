#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "css/cascade/rule.h"
#include "css/parse/lexer.h"
#include "css/parse/sheet_place.h"
#include "css/selectors/selector.h"
#include "dom/fwd.h"

namespace css {

class style_sheet;

/// What a sheet's text is read for.
struct sheet_source {
    view::document& document; ///< Gets the rules, and loads what they name.
    tool::string url;         ///< Named in messages, and the base of url() and @import.
    tool::string media;
    sheet_place place;
    /// The URL of the markup that holds the STYLE or LINK element, where that is of another origin than the document
    /// (`view::foreign_source`). The text of a STYLE element is that markup's; a sheet that the element names is asked
    /// for as named by it, and its text is its own URL's, as an imported sheet's is.
    tool::string markup_url;
};

/// Reads the statements of one sheet into its document: rule sets, which may define tags, and @media, @import, @set and
/// @const. An error is reported with the text that is skipped for it, and reading goes on.
class parser {
public:
    parser(sheet_source source, std::wstring_view text);

    void parse();

private:
    /// What a list of statements stands in, which decides the statements that it takes and how it ends.
    enum class enclosure { sheet, media_block, set_block };

    /// Where a statement began, for messages.
    struct origin {
        std::size_t start;
        int line;
    };

    bool parse_statements(style_sheet& target, enclosure within);
    bool parse_rule_set(style_sheet& target, enclosure within, int line);
    void define_tag(selector& defining, const dom::style& declared, int line);
    void parse_at_rule(style_sheet& target, enclosure within, origin statement);
    void parse_media_rule(style_sheet& target);
    void parse_set_rule(style_sheet& target);
    void inherit_set(style_sheet& set, const style_sheet& target, const tool::string& parent_name, std::size_t start);
    void parse_const_rule();
    void parse_import_rule();
    void skip_unknown_at_rule();
    token read_names(std::vector<std::string>& names);

    origin here() const { return {lexer_.position(), lexer_.line()}; }
    tool::string narrow_token_text() const { return tool::string::from_wide(lexer_.token_text()); }
    void report(int line, const tool::string& fault) const;
    void skip_and_report(origin statement, const char* fault);
    void echo(std::size_t start) const;

    sheet_source source_;
    std::wstring identity_; ///< The sheet text's, as `style_sheet::replace_text_rules` takes it.
    lexer lexer_;
    unsigned imports_ = 0;
    tool::string order_key_;                ///< Of the rules since the last @import.
    int depth_ = 0;                         ///< Of the statement lists being read.
    std::vector<tool::handle<rule>> added_; ///< To the document's own sheet, by this parse.
};

enum class fetch_result { unavailable, empty, parsed };

/// Asks the document's view for the sheet at the source's URL, and parses it if it is there at once. One that arrives
/// later comes back through `parse_document_sheet_text`.
fetch_result fetch_sheet(const sheet_source& source);

/// Fetches the sheet that an @import names, once in each load, and parses it for this import; one that arrives later
/// is parsed for every import that waited for it. Skipped when the document has imported all the sheets it may.
void import_sheet(const sheet_source& source);

void parse_utf8_sheet(const sheet_source& source, std::string_view utf8);

/// A sheet's text is read up to this many characters; what follows is ignored.
inline constexpr std::size_t max_sheet_text = 4 * 1024 * 1024;

/// The text up to the bound, ending after the last rule that closes before it.
std::wstring_view bounded_sheet_text(std::wstring_view text);
std::string_view bounded_sheet_text(std::string_view utf8);

} // namespace css
