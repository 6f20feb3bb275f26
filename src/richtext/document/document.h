#pragma once

#include "gfx/image.h"
#include "gfx/image/pixel_budget.h"
#include "richtext/document/block_element.h"
#include "richtext/document/inline_object.h"
#include "richtext/document/paint_context.h"
#include "richtext/document/style/style_sheet.h"
#include "tool/url.h"

#include <map>

namespace richtext {

class caret_walker;
class node_snapshot_list;

/// What a document needs of the editor that holds it.
class document_owner {
public:
    /// What the root inherits. Its font size is in points.
    virtual const style& default_style() const = 0;
    virtual style_sheet& content_style_sheet() = 0;
    /// Asked once for each URL, with where the markup that names it came from (`document::markup_source`). The bytes
    /// come back, at once or later, through `document::set_image_data`.
    virtual void request_image(const tool::string& url, const tool::string& named_by) = 0;
    /// Whether what `named_by` gives may show the image at `url` (`view::may_request`): an image that may not be asked
    /// for as that origin's is not had from the document's other content either.
    virtual bool may_name_image(const tool::string& /*url*/, const tool::string& /*named_by*/) const { return true; }
    /// What the document's images are charged to, if anything.
    virtual gfx::pixel_budget* image_budget() const { return nullptr; }

protected:
    ~document_owner() = default;
};

struct meta_record {
    tool::ustring name;
    tool::ustring http_equiv;
    tool::ustring content;
};

/// A rich-text tree, with everything that its characters refer to by number. Those numbers are 1-based, and stay valid
/// for the document's life.
class document : public tool::object {
public:
    /// The owner has to outlive its use of the document.
    document(document_owner& owner, std::string_view base_url);
    document(const document&) = delete;
    document& operator=(const document&) = delete;
    ~document() override;

    /// Hands the document to another editor, whose styles it takes.
    void set_owner(document_owner& owner);

    // The tree and the page

    /// Null until the reader or `ensure_root` makes it.
    body_element* root() const { return root_; }
    body_element& make_root(tag id);
    /// Makes sure of a root with at least one block, and answers whether a block had to be added.
    bool ensure_root();

    const tool::url& base_url() const { return base_url_; }
    void set_base_url(tool::url url) { base_url_ = std::move(url); }
    /// The URL of the code or markup that gave the document its content, where that is of another origin than the
    /// editor's element (`view::foreign_source`); empty for the element's own. What the content names is requested as
    /// that origin's. A fragment has its own, so that what it brings keeps it.
    const tool::string& markup_source() const { return markup_source_; }
    void set_markup_source(tool::string source) { markup_source_ = std::move(source); }
    const tool::ustring& title() const { return title_; }
    void set_title(tool::ustring title) { title_ = std::move(title); }
    const std::vector<meta_record>& metas() const { return metas_; }
    void add_meta(meta_record record) { metas_.push_back(std::move(record)); }
    /// The root's attributes, "title", and the four page margins.
    dom::attribute_list export_page_attributes() const;

    // Character formats and embedded objects

    /// The number of the format with this tag and these attributes, which is added when it is new.
    int format_index(tag id, const dom::attribute_list& attributes = {});
    /// Null for 0 and for a number that names nothing.
    const attribute_holder* format_entry(int index) const;

    int add_embedded_object(tool::handle<inline_object> object);
    inline_object* embedded_object(int index) const;
    /// The object elements that stand in a text block.
    std::vector<object_element*> object_elements() const;

    // Images

    /// The slot of the image that a URL names. The owner is asked for an image that is new.
    tool::map_entry_ref image_by_url(const tool::ustring& url);
    /// The image stored under exactly this URL, or null. Its `encoded_bytes` are those that it was decoded from.
    gfx::image* find_image(std::string_view url) const;
    /// The URL of what first named, or handed over, the image stored under this URL, as `markup_source` keeps it: its
    /// bytes may be given to code of that origin (`view::may_read`). Empty for the editor's own content.
    const tool::string& image_source(std::string_view url) const;
    /// Both replace what the URL named, and take effect with the next layout. False when there is no image.
    bool set_image_data(const tool::string& url, gfx::byte_view bytes);
    /// `given_by` is where the image comes from, as `image_source` keeps it, unless something named the URL before.
    bool register_image(const tool::string& url, tool::handle<gfx::image> image, const tool::string& given_by = {});
    /// Stores an image that a saved document embeds: under "cid:" and its name, or without a name under its URL.
    void load_resource(const tool::string& name, const tool::ustring& url, std::string_view base64);

    /// The URLs of the images in the text, each once, in the order of their first use.
    std::vector<tool::string> resource_urls() const;
    /// Gives every image that has no id a new one.
    void assign_resource_ids();

    // Styles

    tool::handle<const style> style_of_element(const element& target);
    tool::handle<const style> style_of_run(const element& block, format_word format);
    /// For when the style sheet or the default style has changed.
    void reset_styles();

    // Layout, painting and hit testing, in document coordinates

    /// Lays out what has changed, for a view of this size, and answers the size of the root's content.
    gfx::size layout(gfx::graphics& surface, gfx::size view_size);
    void reset_layout(bool deep);
    /// The runs of text that the text blocks' layouts have placed, counted as they place them: what laying the
    /// document out has cost, however few its blocks.
    std::int64_t runs_laid_out = 0;
    /// With the root's paddings and margins.
    gfx::size content_size() const;

    void paint(gfx::graphics& surface, paint_context& context);

    element* element_at_point(gfx::point point) const;
    position_hit position_at_point(gfx::point point) const;
    /// Empty unless an embedded object stands at the position.
    gfx::rect object_rect_at(const bookmark& position) const;

    // Inserting. Each answers the position after the new content, or the given one when nothing could be inserted, and
    // prepends to `undo` what takes the insertion back.

    /// Unformatted text, into a text block. A line feed starts a paragraph; other control characters are dropped.
    bookmark insert_text_at(std::wstring_view text, const bookmark& position, node_snapshot_list& undo);
    /// The content of the walker's range, which lies in a fragment of this document and is used up. In a text block,
    /// the partial paragraphs at the ends of the range join the text around the position.
    bookmark insert_at(caret_walker& source, const bookmark& position, node_snapshot_list& undo);
    /// The rows of the table that the walker's range begins with, at the edge of a row.
    bookmark merge_table_at(caret_walker& source, const bookmark& position, node_snapshot_list& undo);

protected:
    /// A document that shares the numbered tables of `target`.
    document(document& target, std::string_view base_url);

private:
    struct numbered_tables : tool::object {
        tool::handle_map<attribute_holder> formats;
        std::vector<tool::handle<inline_object>> objects;
        tool::chained_map images;
        /// The entries that stand for images that the markup which names them may not have; they stay empty.
        tool::chained_map refused_images;
        /// By URL: what first named or handed over each image (`image_source`).
        std::map<tool::string, tool::string> image_sources;
        /// An image has arrived since the last layout.
        bool images_changed = false;
    };
    using run_key = std::tuple<tool::handle<const style>, int, int>;

    const style* style_of_entry(int index);
    tool::string image_key(const tool::ustring& url) const;

    document_owner* owner_;
    /// The document that a fragment is read for.
    tool::handle<document> target_;
    tool::handle<numbered_tables> tables_;
    tool::handle<body_element> root_;
    tool::url base_url_;
    tool::string markup_source_;
    tool::ustring title_;
    std::vector<meta_record> metas_;
    /// By the block's style and the two format entries.
    std::map<run_key, tool::handle<const style>> run_styles_;
};

/// The document that pasted HTML is read into. Its formats, objects and images are those of its target, so that its
/// content stays valid when it moves there.
class fragment_document final : public document {
public:
    fragment_document(document& target, std::string_view source_url, tool::string markup_source = {})
        : document(target, source_url) {
        set_markup_source(std::move(markup_source));
    }
};

} // namespace richtext
