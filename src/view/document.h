#pragma once

#include "dom/block.h"
#include "tool/eval/budget.h"
#include "tool/hash_map.h"
#include "tool/url.h"
#include "view/data_request.h"
#include "view/document_budget.h"
#include "view/origin.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace css {
class sheet_imports;
class style_sheet;
} // namespace css

namespace html {
class included_documents;
} // namespace html

namespace view {

/// The rows of the document that one printed page shows: from `first` to the row before `last`, where the next begins.
struct page_range {
    int first = 0;
    int last = 0;
};

/// What the change of an attribute calls for.
enum class attribute_effect { none, restyle, relayout };

/// The elements below `root` that own a window, in document order.
dom::element_list windowed_descendants(dom::element& root);

/// The root of a tree: an HTML element that also owns what belongs to the whole page, and handles the keys, hyperlinks
/// and commands that nothing below it took.
class document : public dom::block {
public:
    explicit document(std::string_view url);
    ~document() override;

    tool::url location;
    /// Where the page came from, as its location said when it was made; what its scripts may reach depends on it.
    const ::view::origin& page_origin() const { return origin_; }
    /// A number that no other document of the process has had: what a record of code that ran for the document names
    /// it by, without keeping it.
    std::uint64_t serial() const { return serial_; }
    ::view::view* owner_view = nullptr; ///< Not counted; null for a document that no view shows directly.
    bool holds_master_sheet = false;
    /// Whether text of another origin than the page's was ever given to it (markup, a sheet, an attribute, code:
    /// whatever `foreign_source` names a source of for it). It stays set: what came may stay anywhere in the tree.
    mutable bool holds_foreign_text = false;
    /// Whether its own code changed elements without records while it held no such text
    /// (`dom::element_flags::own_change_unrecorded`).
    mutable bool holds_unrecorded_changes = false;
    int pending_requests = 0; ///< Images, sheets, cursors and scripts that are on their way.
    int pending_sheets = 0;

    /// The scripts that are running, each for one element; none may start again from within itself.
    std::vector<std::pair<dom::element*, tool::eval::program*>> running_scripts;
    /// What its scripts have spent of the pass that is open.
    tool::eval::script_account script_steps;
    /// What its scripts have stored into its elements: the sum of their `script_stored_bytes`, or more where elements
    /// have left it since the sum was last taken.
    std::int64_t script_stored_bytes = 0;
    /// The budget of the view that showed it when its scripts last stored, which counts `script_stored_bytes` with
    /// those of the view's other documents until the document leaves the view.
    tool::handle<document_budget> stored_in;

    /// Keeps room in its view's budget of documents: for itself, when a frame shows it, and for the documents that its
    /// includes brought in. The room goes back when the document leaves the view.
    void hold(document_claim claim) { held_.add(std::move(claim)); }
    int held_documents() const { return held_.documents(); }

    /// The last BODY among the children, or null.
    dom::element* body() const;

    /// Fills an empty document from markup in any encoding. A further style sheet may follow those that it names,
    /// asked for as named by `last_sheet_source` (`foreign_source`) when that is not empty. `includes` are the answers
    /// to its includes when they were fetched ahead (`html::include_fetch`).
    void parse(std::string_view bytes, const tool::string& media, const tool::string& last_sheet_url = {},
               const tool::string& last_sheet_source = {}, html::included_documents* includes = nullptr);

    // Resources.

    /// The document that holds them: this one, unless it is a fragment that is parsed for another.
    virtual document& resource_owner() { return *this; }
    css::style_sheet& style_sheet() { return *resource_owner().style_sheet_; }
    /// The sheets imported so far while the document loads.
    css::sheet_imports& sheet_imports();
    tool::string resolve_url(std::string_view url) const;

    /// The entry for an image, which is requested when it is new. The empty URL names the image that draws nothing.
    /// `referrer` is the URL of the style sheet or markup that names the image, where that is not the document's own;
    /// the image is had as that URL's origin (`referrer_origin`), and not at all where that may not request it.
    /// `by_source` is for a picture's own source, which the picture counts itself (`image_source_changed`).
    dom::image_ref image_ref_for(std::string_view url, std::string_view referrer = {}, bool by_source = false);
    /// A picture that showed the image at `left` (empty for none) now shows that at `taken`, both resolved. A request
    /// for an image that only pictures' sources named, and none names any longer, is dropped if it still waits for a
    /// worker; the image is asked for again when it is named again.
    void image_source_changed(const tool::string& left, const tool::string& taken);

    /// The view's code for the cursor at a URL; nothing without a view.
    std::optional<int> cursor_by_url(std::string_view url, std::string_view referrer = {});
    void image_arrived(std::string_view url, tool::byte_range bytes);
    /// The request for an image has ended, whatever it brought.
    void image_request_ended(const data_request& request);
    void sheet_arrived(data_request& request);

    /// Takes an image, sheet, cursor or script. False for any other kind of data.
    bool take_resource(::view::view& view, data_request& request);

    /// Brings up to date what the images and sheets that arrived since the last call concern. The view calls it once
    /// for each batch of arrivals.
    void show_arrivals();
    attribute_effect attribute_affects_style(html::attr atom);

    // Layout and pages.

    /// Lays the document out at its window's size; without a window, at the size that it has.
    void fit_to_view(::view::view& view);

    /// The elements below the document that own a window.
    dom::element_list windowed_elements() { return windowed_descendants(*this); }

    /// `page_height(page, y)` gives the height of the page that starts at row y, or nothing to end there.
    std::vector<page_range> paginate(::view::view& view,
                                     const std::function<std::optional<int>(int page, int y)>& page_height);

    // Tooltips and service elements.
    dom::element* service_container(bool create);
    void add_service_element(dom::element& element);

    /// Hides the tooltip that is showing, and adds the element to the service container.
    void show_tooltip_element(::view::view& view, dom::element& element);

    // Where a document differs from a block.
    dom::content_kind content_kind() const override { return dom::content_kind::document; }
    void init_states_from_attributes(::view::view& view) override;
    void detach_from_view(::view::view& view) override;
    void adjust_direction(::view::view& view, dom::style& target) override;
    bool establishes_float_context() override { return true; }
    bool on_control_event(::view::view& view, dom::behavior_event& event) override;
    bool on_key(::view::view& view, key_event& event) override;
    bool on_mouse(::view::view& view, mouse_event& event) override;
    bool on_data_arrived(::view::view& view, data_request& request) override;
    int tab_index() override;
    bool has_horizontal_scrollbar() override;
    bool has_vertical_scrollbar() override;
    void update_scrollbars(::view::view& view, bool reset = false) override;
    gfx::rect scroll_area_rect() override;
    gfx::rect scrollbar_client_rect(::view::view& view) override;
    gfx::point position_in_view() override;
    gfx::rect caret_rect(::view::view& view, const dom::bookmark& place) override;

private:
    bool send_command(::view::view& view, dom::behavior_event& event);
    bool follow_hyperlink(::view::view& view, dom::element& link);
    void lay_out_at(::view::view& view, gfx::size client);
    std::optional<bool> fit_window_scroll_bars(::view::view& view, HWND window);
    gfx::rect window_client_rect() const;

    ::view::origin origin_;
    std::uint64_t serial_;
    document_claim held_;
    tool::handle<css::style_sheet> style_sheet_;
    std::unique_ptr<css::sheet_imports> sheet_imports_;
    tool::chained_map resources_; ///< The images by URL. An entry is empty until its image has arrived.
    std::vector<dom::image_ref> arrived_images_;
    /// An image that is still on its way from a server, and what names it.
    struct pending_image {
        tool::handle<data_request> request;
        int sources = 0;              ///< The pictures whose own source it is.
        bool named_otherwise = false; ///< A style or another attribute named it, which no count follows.
    };
    std::unordered_map<tool::string, pending_image> pending_images_;
    /// Images whose requests were cut short as nothing named them: asked for again when named again.
    std::unordered_set<tool::string> given_up_images_;
    bool has_arrived_sheets_ = false;
};

/// Hides the tooltip that the calling thread shows, if there is one.
void hide_tooltip(view& view);

} // namespace view
