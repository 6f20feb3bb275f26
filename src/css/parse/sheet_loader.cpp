/*
 * Turns STYLE and LINK elements into numbered sheet sources, and parses their text at once or asks
 * fetch_sheet for it. The element handlers drop a sheet for another medium before it takes a
 * number; the rest go through next_source, which holds the one counter. A sheet that comes late
 * enters through parse_document_sheet_text, which rebuilds its place from the text its request
 * carried, so the order of arrival does not change precedence.
 */
#include "css/parse/sheet_loader.h"

#include "css/parse/media.h"
#include "css/parse/parser.h"
#include "css/parse/sheet_imports.h"
#include "view/document.h"

namespace css {

namespace {

tool::string text_of(const dom::attribute_list& attributes, std::string_view name) {
    return attributes.get_narrow(html::attribute_atom(name));
}

} // namespace

sheet_loader::sheet_loader(view::document& document, tool::string media)
    : document_(document), media_(std::move(media)) {}

void sheet_loader::on_style_element(const dom::attribute_list& attributes, std::wstring_view text,
                                    const tool::string& markup_url) {
    if (!text.empty() && media_list_matches(media_, text_of(attributes, "media")))
        parser(next_source(document_.location.text, markup_url), text).parse();
}

bool sheet_loader::on_empty_style_element(const dom::attribute_list& attributes, const tool::string& markup_url) {
    const tool::string src = attributes.get_narrow(html::attr::src);
    // Without a src, or with a medium that does not match, nothing is asked for, and that counts
    // as success.
    return src.empty() || !media_list_matches(media_, text_of(attributes, "media")) ||
           load_linked_sheet(document_.resolve_url(src), markup_url);
}

bool sheet_loader::is_sheet_link(const dom::attribute_list& attributes) {
    return tool::equals_ignore_case(text_of(attributes, "rel").view(), "stylesheet");
}

bool sheet_loader::on_link_element(const dom::attribute_list& attributes, const tool::string& absolute_href,
                                   const tool::string& markup_url) {
    // Unlike that of a style element, a link's media is one name, in any letter case.
    const tool::string medium = text_of(attributes, "media").to_lower();
    if (!medium.empty() && medium != "all" && medium != media_.lower_cased())
        return true;
    // Here nothing but a parse counts as read, whereas load_linked_sheet accepts any result except
    // unavailable.
    return fetch_sheet(next_source(absolute_href, markup_url)) == fetch_result::parsed;
}

bool sheet_loader::load_linked_sheet(const tool::string& url, const tool::string& markup_url) {
    return fetch_sheet(next_source(url, markup_url)) != fetch_result::unavailable;
}

sheet_source sheet_loader::next_source(const tool::string& url, const tool::string& markup_url) {
    // The number is used up even when the fetch then fails: the first source gets 0, the next 1.
    return {document_, url, media_, sheet_place::in_document(sheet_count_++), markup_url};
}

bool parse_document_sheet_text(std::string_view place, std::string_view utf8, view::document& document,
                               const tool::string& url, const tool::string& media) {
    const sheet_place arrived = sheet_place::from_text(place);
    sheet_imports::entry* const imported = arrived.importer().empty() ? nullptr : document.sheet_imports().find(url);
    if (!imported || imported->arrived) {
        if (utf8.empty())
            return false;
        parse_utf8_sheet({document, url, media, arrived}, utf8);
        return true;
    }
    // The entry stays where it is while the sheets parse, whatever they import.
    imported->arrived = true;
    // The entry keeps the text, cut to the bound, because the parses below read it in place.
    imported->text = tool::string(bounded_sheet_text(utf8));
    // The list leaves the entry before the first parse, so the loop walks one that no parse can
    // change. If the text is empty, the waiting imports are dropped with it.
    const std::vector<tool::string> waiting = std::exchange(imported->waiting, {});
    if (imported->text.empty())
        return false;
    parse_utf8_sheet({document, url, media, arrived}, imported->text.view());
    for (const tool::string& other : waiting)
        parse_utf8_sheet({document, url, media, sheet_place::from_text(other.view())}, imported->text.view());
    return true;
}

} // namespace css
