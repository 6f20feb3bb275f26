// Markup that is put into a document after it was loaded.

#include "view/view.h"

#include "view/actor.h"
#include "view/html/parser.h"

namespace view {
namespace {

/// Holds parsed markup until its elements move into a real document, whose URL and resources it uses.
class fragment_document final : public document {
public:
    fragment_document(document& owner, ::view::view& view) : document(owner.location.text), owner_(&owner) {
        owner_view = &view;
    }

    document& resource_owner() override { return *owner_; }

private:
    tool::handle<document> owner_;
};

/// The result of one parse.
class fragment {
public:
    /// `receiver_depth` is the depth of the element that stands for the BODY where the content is going.
    /// `within_a_line`: preformatted text is read as part of one line (`html::tree_builder::read_within_a_line`).
    fragment(view& view, document& owner, std::string_view utf8, std::string_view base_url, int receiver_depth,
             std::string_view source = {}, bool within_a_line = false)
        : document_(tool::make_handle<fragment_document>(owner, view)) {
        constexpr int body_depth = 2;
        html::tree_builder builder(*document_, receiver_depth - body_depth);
        builder.read_within_a_line(within_a_line);
        html::parser parser(utf8, builder, true, view.media());
        parser.set_base_url(base_url);
        if (!source.empty())
            parser.set_markup_url(source);
        parser.run();
        body_ = builder.body();
    }
    fragment(const fragment&) = delete;
    fragment& operator=(const fragment&) = delete;
    ~fragment() {
        document_->owner_view = nullptr;
        // What its elements left behind is no longer in the view: what was found of them there holds no more.
        cause_records::changed();
    }

    /// Null when the markup gave none.
    dom::element* body() const { return body_; }

private:
    tool::handle<document> document_;
    tool::handle<dom::element> body_;
};

/// Markup set into a PRE, or into any element inside one, is read as the content of a PRE is, so that its line ends
/// and spaces stay as they would in the document read from a file.
bool reads_as_lines(const dom::element& receiver) {
    for (const dom::element* node = &receiver; node; node = node->parent) {
        if (node->tag == html::tag::pre)
            return true;
    }
    return false;
}

/// An element that holds text takes the lines as part of one of the PRE's lines: a line end is a line break there,
/// as a BR is, where a new line would split the elements that hold it.
bool reads_within_a_line(const dom::element& receiver) {
    return receiver.is_text_block() && reads_as_lines(receiver);
}

/// Rows and cells are only parsed as such inside a table, and lines only inside a PRE. The reader drops the line end
/// that follows a PRE's start tag, so one is put there: a line end that the markup begins with stays.
tool::string wrapped_for(const dom::element& receiver, std::string_view markup) {
    if (markup.size() > html::utf8_byte_order_mark.size() && markup.starts_with(html::utf8_byte_order_mark))
        markup.remove_prefix(html::utf8_byte_order_mark.size());
    tool::string text(markup);
    if (receiver.content_kind() == dom::content_kind::row)
        text = "<table><tr>" + text + "</tr></table>";
    else if (receiver.is_table())
        text = "<table>" + text + "</table>";
    else if (reads_as_lines(receiver))
        text = "<pre>\n" + text + "</pre>";
    return "<html><body>" + text + "</body></html>";
}

/// The element of the parse whose children are the new content.
dom::element* content_of(dom::element* body, const dom::element& receiver) {
    if (!body || !reads_as_lines(receiver))
        return body;
    for (int i = body->children.size() - 1; i >= 0; --i) {
        if (dom::element* child = body->children[i]; child && child->tag == html::tag::pre)
            return child;
    }
    return nullptr;
}

/// The element whose children the new ones become; null when there is none.
dom::element* receiver_of(dom::element& element, html_placement where) {
    switch (where) {
    case html_placement::content:
    case html_placement::prepend:
    case html_placement::append: return &element;
    case html_placement::replace:
    case html_placement::before:
    case html_placement::after: return element.parent;
    }
    return nullptr;
}

bool takes_arrived_content(const dom::element& element) {
    using enum dom::content_kind;
    const dom::content_kind kind = element.content_kind();
    return kind == block || kind == cell || kind == table_section || kind == control;
}

} // namespace

bool view::set_element_html(dom::element& element, std::string_view markup, html_placement where,
                            std::string_view base_url, std::string_view source) {
    const tool::handle<dom::element> held = &element;
    const tool::handle<dom::element> receiver = receiver_of(element, where);
    document* const owner = element.document() ? element.document() : document_.get();
    if (!receiver || !owner)
        return false;

    // Markup that code hands over is that code's, as much as markup that a resource gave: of both, the least.
    const tool::string given = least_source(source, handed_source(*owner, {}).view());
    const fragment parsed(*this, *owner, wrapped_for(*receiver, markup), base_url, receiver->depth(), given,
                          reads_within_a_line(*receiver));
    dom::element* const content = content_of(parsed.body(), *receiver);
    if (!content || receiver != receiver_of(element, where))
        return false;

    if (where == html_placement::content)
        receiver->swap_content(*this, *content);
    else if (receiver == held)
        receiver->adopt_children(*this, *content, where == html_placement::append);
    else if (where == html_placement::after)
        receiver->adopt_children_after(*this, *content, element);
    else
        receiver->adopt_children_at(*this, *content, element.index, where == html_placement::replace);
    updates.schedule(*this, receiver, true);
    return true;
}

bool view::load_element_content(dom::element& element, std::string_view markup, std::string_view base_url) {
    if (!takes_arrived_content(element) || !document_)
        return false;
    const tool::handle<dom::element> held = &element;
    const fragment parsed(*this, *document_, markup, base_url, element.depth());
    if (!parsed.body())
        return false;
    element.swap_content(*this, *parsed.body());
    updates.schedule(*this, &element, true);
    return true;
}

} // namespace view
