// What the parser makes of each start tag. Every function begins with the scanner at that tag.

#include "view/html/parser.h"

#include "css/values/url_attribute.h"
#include "dom/simple_blocks.h"
#include "tool/narrow_url.h"
#include "view/html/include_fetch.h"
#include "view/net/http_exchange.h"
#include "view/view.h"

namespace html {
namespace {

// The list is taken by value, so the scanner's own list stays as read. A type that the markup
// gives is kept, and `type` only fills the gap.
dom::attribute_list with_default_type(dom::attribute_list attributes, const tool::ustring& type) {
    if (!attributes.contains(attr::type))
        attributes.set(attr::type, type);
    return attributes;
}

} // namespace

// ---- By display model ----

void parser::on_block() {
    // Copied because parse_block_content() reads on: by the time the block is closed,
    // scanner_.tag() names some later tag.
    const tag id = scanner_.tag();
    switch (id) {
    case tag::p:
    case tag::text:
    case tag::dt:
    case tag::h1:
    case tag::h2:
    case tag::h3:
    case tag::h4:
    case tag::h5:
    case tag::h6:
    case tag::address: return on_text_element();
    case tag::hr: return builder_.add_rule(scanner_.attributes());
    case tag::table: return parse_table();
    case tag::plaintext:
    case tag::richtext: return on_text_control();
    case tag::html:
        // Once there is a body, a further HTML tag changes nothing. Before that, each one replaces
        // the root's whole attribute list, so the last one counts, and the access keys are listed
        // anew from it.
        if (!builder_.body()) {
            builder_.root().attributes = scanner_.attributes();
            builder_.root().list_access_keys();
        }
        return;
    default: break;
    }

    const dom::element& block = open_block();
    parse_block_content();
    if (dom::holds_lone_text_itself(id))
        builder_.pop_unwrap(block);
    else
        builder_.pop(block);
}

// Must run while the scanner is still at the start tag, since the tag and its attributes are read
// from there. The caller keeps the returned element to close it after its content.
dom::element& parser::open_block() {
    const dom::attribute_list& attributes = scanner_.attributes();
    switch (const tag id = scanner_.tag()) {
    case tag::body: return builder_.open_body(attributes);
    case tag::widget:
    case tag::iframe: return builder_.open_control(id, attributes);
    case tag::fieldset:
    case tag::picture: return builder_.open_factory_block(id, attributes);
    default: return builder_.open_block(id, attributes);
    }
}

// Chooses by the tag that the scanner is still at, so nothing may be read between opening the
// block and this call. IFRAME and FRAME read nothing here: what follows them belongs to the
// enclosing level.
void parser::parse_block_content() {
    switch (scanner_.tag()) {
    case tag::iframe:
    case tag::frame: return;
    case tag::pre:
        if (!is_empty_tag())
            parse_pre();
        return;
    // The next DD or DT implies the missing end tag. In <dd>a<dd>b the second DD ends the first
    // one's children unread, on_block() closes the first, and the second becomes its sibling.
    case tag::dd: return parse_children({tag::dd, tag::dt});
    case tag::li: return parse_children({tag::li, tag::dd, tag::dt});
    case tag::optgroup:
        // The label becomes a CAPTION ahead of the options. It has to be fetched before the
        // children are parsed, because the next start tag overwrites the scanner's attributes.
        builder_.create_child(tag::caption, {}, scanner_.attributes().get(attr::label));
        return parse_children();
    case tag::option:
    case tag::options: return parse_children({tag::select});
    default: return parse_children();
    }
}

void parser::on_inline_block() {
    const dom::attribute_list& attributes = scanner_.attributes();
    switch (scanner_.tag()) {
    // An INPUT has no content, so it is closed as soon as it is opened.
    case tag::input: return builder_.pop(builder_.open_control(tag::input, attributes));
    case tag::button:
        // The start of another control ends a BUTTON that was left open, so that the control does
        // not become part of the button.
        return on_control(attributes,
                          {tag::input, tag::button, tag::select, tag::textarea, tag::plaintext, tag::richtext});
    case tag::select:
        // A size of 4 gives "select"; a size of 1, or none, gives "select-dropdown". A type in the
        // markup wins over both.
        return on_control(
            with_default_type(attributes, attributes.get_int(attr::size, 1) > 1 ? L"select" : L"select-dropdown"));
    case tag::object: return on_control(attributes);
    case tag::textarea: return on_text_control();
    case tag::img: return on_image();
    default: return on_defined_inline_block();
    }
}

void parser::on_inline() {
    if (scanner_.tag() == tag::br)
        return builder_.line_break();
    // Inline elements are no level of the recursion: the element is left open here and its content
    // is read by the loop that called. Only the "/>" form, which has no end tag to come, is closed
    // at once.
    builder_.open_inline(scanner_.tag(), scanner_.attributes());
    if (is_empty_tag())
        builder_.close_inline(scanner_.tag());
}

void parser::on_hidden() {
    switch (const tag id = scanner_.tag()) {
    case tag::basefont: return;
    case tag::title: return on_title();
    case tag::base: return on_base();
    case tag::style: return on_style();
    case tag::meta: return on_meta();
    case tag::link: return on_link();
    case tag::script: return on_script();
    case tag::include: return on_include();
    case tag::head: {
        const dom::element& head = builder_.open_head(scanner_.attributes());
        // A BODY start tag ends a HEAD without an end tag, and stays unread for the level outside.
        parse_children({tag::head, tag::body});
        return builder_.pop(head);
    }
    case tag::param: return builder_.pop(builder_.open_block(id, scanner_.attributes()));
    case tag::area:
    case tag::isindex: builder_.open_text_flow(id, scanner_.attributes()); return builder_.close_text_flow();
    default: return on_text_element();
    }
}

// ---- Text, controls and images ----

void parser::on_text_element() {
    // The tag and attributes go to the builder first, as parse_inline_content() moves the scanner
    // past them.
    builder_.open_text_flow(scanner_.tag(), scanner_.attributes());
    parse_inline_content();
    builder_.close_text_flow();
}

void parser::on_control(const dom::attribute_list& attributes, terminators ends) {
    // `attributes` may be the scanner's own list, which the children's tags overwrite. It is
    // therefore used up before they are parsed and not touched afterwards.
    const dom::element& control = builder_.open_control(scanner_.tag(), attributes);
    parse_children(ends);
    builder_.pop(control);
}

/// TEXTAREA, PLAINTEXT and RICHTEXT, whose type is their tag's name and whose value is their raw text.
void parser::on_text_control() {
    const tag id = scanner_.tag();
    dom::attribute_list attributes = with_default_type(scanner_.attributes(), tool::ustring::from_ansi(tag_name(id)));
    if (!is_empty_tag()) {
        // Text between the tags replaces a value attribute: <textarea value=a>b</textarea> has the
        // value "b", while without any text "a" stays.
        if (const tool::ustring text = scanner_.read_raw_text(id); !text.empty())
            attributes.set(attr::value, text.trimmed());
    }
    builder_.pop(builder_.open_control(id, attributes));
}

void parser::on_image() {
    dom::attribute_list attributes = scanner_.attributes();
    // An image without a source gets none, rather than one made from the base URL alone.
    if (attributes.contains(attr::src))
        attributes.set(attr::src, tool::wide_url(resolved_url_attribute(attr::src).view()));
    builder_.add_image(attributes);
}

/// A tag that a style sheet has defined.
void parser::on_defined_inline_block() {
    const dom::element& element = builder_.open_factory_element(scanner_.tag(), scanner_.attributes());
    // The style sheet's definition decides how the content is read. For any other kind nothing is
    // read here, and what follows the tag goes to the enclosing level.
    if (element.content_kind() == dom::content_kind::text_flow)
        parse_inline_content();
    else if (element.content_kind() == dom::content_kind::block)
        parse_children();
    builder_.pop(element);
}

// ---- Information about the document ----

tool::string parser::resolved_url_attribute(attr atom) const {
    // Reads the attributes of the current tag, so it must be called before the next token is read.
    return css::resolve_url_attribute(scanner_.attributes(), base_url(), atom);
}

void parser::on_title() {
    // A copy, because reading the title's text may run into another start tag, which clears the
    // scanner's list.
    const dom::attribute_list attributes = scanner_.attributes();
    builder_.create_child(tag::title, attributes, is_empty_tag() ? tool::ustring() : read_title_text());
}

/// Up to the first tag that is not an unknown end tag.
tool::ustring parser::read_title_text() {
    const bool was_keeping = scanner_.keep_white_space(true);
    tool::ustring text;
    while (scanner_.next_token() != token::end) {
        if (scanner_.kind() == token::text) {
            text += scanner_.text();
        } else if (scanner_.kind() == token::white_space || scanner_.kind() == token::line_break) {
            // A run of spaces is one token and adds one space; a line end and a tab after it are
            // two tokens and add two.
            text += L' ';
        } else if (scanner_.is_start_tag() || scanner_.tag() != tag::unknown) {
            // The title's own end tag is consumed, while any other tag that ends the text is given
            // back for the caller's loop. With FOO unknown, "a</foo>b</title>" reads as "ab", and
            // "a<foo>" stops before FOO.
            if (scanner_.is_start_tag() || scanner_.tag() != tag::title)
                scanner_.push_back();
            break;
        }
    }
    scanner_.keep_white_space(was_keeping);
    return text;
}

void parser::on_base() {
    const tool::string href = scanner_.attributes().get_narrow(attr::href);
    // "docs/img" becomes "docs/img/", so that names can be appended to it. An empty href leaves
    // the base as it was.
    if (!href.empty())
        base_url_ = href.ends_with("/") || href.ends_with("\\") ? href : href + '/';
}

void parser::on_meta() {
    // Comes before the next token is read, so that the bytes right after this tag are already
    // decoded in the new character set.
    scanner_.take_meta_charset();
    builder_.create_child(tag::meta, scanner_.attributes());
}

void parser::on_style() {
    const dom::attribute_list& attributes = scanner_.attributes();
    // Raw text is read as characters, not tokens, so the scanner's kind and attributes still
    // describe the STYLE tag below.
    const tool::ustring text = is_empty_tag() ? tool::ustring() : scanner_.read_raw_text(tag::style);
    builder_.create_child(tag::style, attributes, text);
    if (is_empty_tag())
        sheets_.on_empty_style_element(attributes, foreign_markup_url());
    else if (!text.empty())
        sheets_.on_style_element(attributes, text, foreign_markup_url());
}

void parser::on_link() {
    dom::attribute_list attributes = scanner_.attributes();
    if (!css::sheet_loader::is_sheet_link(attributes)) {
        builder_.create_child(tag::link, attributes);
        return;
    }
    // A sheet's link is stored with its resolved URL, the same one that the loader gets; other
    // links keep their href as written.
    const tool::string href = resolved_url_attribute(attr::href);
    attributes.set(attr::href, tool::wide_url(href.view()));
    builder_.create_child(tag::link, attributes);
    sheets_.on_link_element(attributes, href, foreign_markup_url());
}

void parser::on_script() {
    const int first_line = scanner_.line();
    const tool::ustring text = is_empty_tag() ? tool::ustring() : scanner_.read_raw_text(tag::script);
    static_cast<dom::script_element&>(builder_.create_child(tag::script, scanner_.attributes(), text)).line =
        first_line;
}

/// The URL of the server that sent the markup being read; empty when none did. The nearest sender answers: the include
/// being read, else where the markup was handed from (code of two servers hands on `view::mixed_source`), else the
/// document, so that markup of another server than the document's is never taken for the document's own.
tool::string parser::server_origin() const {
    for (const tool::string& url : {scanner_.include_url(), markup_url_, builder_.root().location.text}) {
        // A URL that is no server's, such as that of a local file, is passed over, and the next
        // outer source is asked.
        if (net::is_server_url(url) || url == view::mixed_source)
            return url;
    }
    return {};
}

/// The URL of the server that sent the markup being read, when that is of another origin than the document.
tool::string parser::foreign_markup_url() const {
    return view::foreign_source(builder_.root(), server_origin());
}

/// Tells the builder where the markup being read comes from, which changes as includes start and end.
void parser::note_markup_source() {
    markup_source_depth_ = scanner_.include_depth();
    builder_.set_markup_source(foreign_markup_url());
}

/// False when the document that an INCLUDE names cannot be had.
bool parser::push_included_document() {
    view::document& document = builder_.root();
    // Resolved against the document's own URL, whatever a BASE element says. It is needed here
    // already, as skipping the element's content overwrites the attributes.
    const tool::string url = css::resolve_url_attribute(scanner_.attributes(), document.location.text, attr::src);
    view::view* const view = document.view();
    if (included_) {
        // With answers fetched ahead nothing is requested here: a URL without an answer fails at
        // once. False leaves the scanner at the INCLUDE tag, with its content unread.
        included_documents::answer* const answer = url.empty() ? nullptr : included_->take(url);
        if (!answer)
            return false;
        document.hold(std::move(answer->room));
        // The skipping must come before the push, which saves the cursor as the place to go on
        // from. In the other order the tokens skipped would be those of the included document.
        if (!is_empty_tag())
            scanner_.skip_element(tag::include);
        scanner_.push_include(url, std::move(answer->bytes));
        return true;
    }
    // At this point the include is not pushed yet, so server_origin() names the sender of the
    // markup that holds the INCLUDE tag.
    const tool::handle<view::data_request> request =
        url.empty() || !view ? nullptr : include_requests_.make(*view, url, server_origin());
    if (!request)
        return false;
    const bool answered = view->request_data(*request, true);
    view::document_claim room = std::move(request->document_room);
    // An empty answer counts as a failure, as does one whose size the claim cannot take. The claim
    // is a local by now and ends with the return.
    if (!answered || request->data.empty() || !room.take_bytes(request->data.size()))
        return false;
    document.hold(std::move(room));
    if (!is_empty_tag())
        scanner_.skip_element(tag::include);
    scanner_.push_include(url, request->data_text());
    return true;
}

} // namespace html
