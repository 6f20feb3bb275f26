// The document's resources, and its geometry as the root of a window.

#include "view/document.h"

#include "css/cascade/master_sheet.h"
#include "css/parse/sheet_imports.h"
#include "css/parse/sheet_loader.h"
#include "dom/bookmark.h"
#include "dom/layout/page_breaks.h"
#include "gfx/codecs/codecs.h"
#include "gfx/theme/theme_image.h"
#include "view/view.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <unordered_set>

namespace view {
namespace {

using html::attr;

constexpr int max_page_count = 1000;
constexpr int scroll_bar_passes = 2;

// The attributes that style an element without any rule.
constexpr attr geometric_attributes[] = {
    attr::class_,      attr::style,  attr::src,         attr::width,       attr::height,    attr::vspace,
    attr::hspace,      attr::border, attr::cellpadding, attr::cellspacing, attr::fixedrows, attr::fixedcols,
    attr::fixedlayout, attr::align,  attr::valign,      attr::nowrap,      attr::expanded,  attr::collapsed,
    attr::visible,     attr::hidden, attr::colspan,     attr::rowspan,
};
constexpr attr painting_attributes[] = {attr::id, attr::background, attr::bgcolor, attr::bordercolor, attr::color};

std::atomic<std::uint64_t> documents_made = 0;

} // namespace

dom::element_list windowed_descendants(dom::element& root) {
    dom::element_list windowed;
    root.visit([&](dom::element& element) {
        if (element.own_window() && &element != &root)
            windowed.push(&element);
        return false;
    });
    return windowed;
}

document::document(std::string_view url)
    : block(nullptr, html::tag::html), location(url), origin_(origin::of_url(url)),
      serial_(documents_made.fetch_add(1, std::memory_order_relaxed) + 1),
      style_sheet_(tool::make_handle<css::style_sheet>()) {
    set_flag(dom::element_flags::document);
    resources_.set({}, tool::make_handle<gfx::image>());
}

document::~document() {
    if (stored_in)
        stored_in->add_stored(-script_stored_bytes);
}

css::sheet_imports& document::sheet_imports() {
    document& owner = resource_owner();
    if (!owner.sheet_imports_)
        owner.sheet_imports_ = std::make_unique<css::sheet_imports>();
    return *owner.sheet_imports_;
}

// ---- Resources ----

tool::string document::resolve_url(std::string_view url) const {
    return net::combine_url(location.text, url);
}

dom::image_ref document::image_ref_for(std::string_view url, std::string_view referrer, bool by_source) {
    if (document& owner = resource_owner(); &owner != this)
        return owner.image_ref_for(url, referrer, by_source);
    const tool::string address = url.empty() ? tool::string() : resolve_url(url);
    // What may not be requested is not had from those that were, either.
    if (!may_request(referrer_origin(*this, referrer), address))
        return {};
    const bool asked_again = given_up_images_.erase(address) > 0;
    if (const dom::image_ref known = resources_.find(address); known.is_set() && !asked_again) {
        if (const auto pending = pending_images_.find(address); pending != pending_images_.end() && !by_source)
            pending->second.named_otherwise = true;
        return known;
    }

    const tool::url parsed(address);
    if (parsed.scheme == "theme")
        return resources_.set(address, gfx::theme_image::by_name(parsed.path));
    if (parsed.scheme == "stock")
        return resources_.set(address, gfx::stock_image::get(parsed.path));

    // The entry comes first, so that a host that is asked for the image cannot cause a second request for it.
    const dom::image_ref entry = resources_.set(address, nullptr);
    if (::view::view* const server = view()) {
        const auto request = tool::make_handle<data_request>(address, data_kind::image);
        request->requesting_element = this;
        request->referrer = referrer;
        if (server->request_data(*request, false) && !request->data.empty())
            resources_.set(address, gfx::decode_image(request->data, address, {}, server->image_pixels));
        else if (net::is_server_url(address))
            pending_images_[address] = {request, 0, !by_source};
    }
    return entry;
}

void document::image_source_changed(const tool::string& left, const tool::string& taken) {
    if (document& owner = resource_owner(); &owner != this)
        return owner.image_source_changed(left, taken);
    if (const auto named = pending_images_.find(taken); named != pending_images_.end())
        ++named->second.sources;
    const auto unnamed = pending_images_.find(left);
    if (unnamed == pending_images_.end() || --unnamed->second.sources > 0 || unnamed->second.named_otherwise)
        return;
    const tool::handle<data_request> request = std::move(unnamed->second.request);
    pending_images_.erase(unnamed);
    given_up_images_.insert(left);
    if (::view::view* const server = view())
        server->drop_request(*request);
}

void document::image_request_ended(const data_request& request) {
    if (document& owner = resource_owner(); &owner != this)
        return owner.image_request_ended(request);
    if (const auto pending = pending_images_.find(request.url);
        pending != pending_images_.end() && pending->second.request.get() == &request)
        pending_images_.erase(pending);
}

std::optional<int> document::cursor_by_url(std::string_view url, std::string_view referrer) {
    ::view::view* const server = view();
    if (!server || url.empty())
        return {};
    const tool::string address = resolve_url(url);
    if (!may_request(referrer_origin(*this, referrer), address))
        return {};
    return server->cursor_for_url(address);
}

bool document::take_resource(::view::view& view, data_request& request) {
    switch (request.kind) {
    case data_kind::image:
        image_request_ended(request);
        image_arrived(request.url, request.data);
        return true;
    case data_kind::style_sheet: sheet_arrived(request); return true;
    case data_kind::cursor: view.cursor_arrived(request.url, request.data); return true;
    case data_kind::script: return true;
    default: return false;
    }
}

bool document::on_data_arrived(::view::view& view, data_request& request) {
    return take_resource(view, request) || block::on_data_arrived(view, request);
}

void document::image_arrived(std::string_view url, tool::byte_range bytes) {
    ::view::view* const shown_in = view();
    const tool::handle<gfx::image> image =
        shown_in ? gfx::decode_image(bytes, url, {}, shown_in->image_pixels) : nullptr;
    if (!image)
        return;
    document& owner = resource_owner();
    owner.arrived_images_.push_back(owner.resources_.set(url, image));
    shown_in->resources_changed(owner);
}

void document::sheet_arrived(data_request& request) {
    ::view::view* const shown_in = view();
    if (!shown_in)
        return;
    // An empty one is parsed too: imports of it may be waiting, and are then given up.
    const tool::byte_array bytes = std::move(request.data);
    document& owner = resource_owner();
    if (!css::parse_document_sheet_text(request.order_key, tool::as_text(bytes), owner, request.url, shown_in->media()))
        return;
    owner.has_arrived_sheets_ = true;
    shown_in->resources_changed(owner);
}

void document::show_arrivals() {
    const std::vector<dom::image_ref> images = std::exchange(arrived_images_, {});
    const bool has_sheets = std::exchange(has_arrived_sheets_, false);
    ::view::view* const shown_in = view();
    if (has_sheets)
        reset_style_deep();
    if (!shown_in || shown_in->layout_passes != 0)
        return;

    if (has_sheets) {
        if (parent)
            fit_to_view(*shown_in);
        shown_in->relayout();
        return;
    }

    // Queuing drops styles, so the search is finished first. Each element is asked only about the images of its own
    // style that arrived, whatever their number.
    struct image_hash {
        std::size_t operator()(const dom::image_ref& image) const noexcept { return image.hash(); }
    };
    const std::unordered_set<dom::image_ref, image_hash> arrived(images.begin(), images.end());
    dom::element_list stale;
    visit([&](dom::element& element) {
        const dom::style& computed = element.computed_style(*shown_in);
        const std::array used{&computed.foreground_layer.image, &computed.background_layer.image};
        if (std::ranges::any_of(used, [&](const dom::image_ref* image) {
                return arrived.contains(*image) && element.uses_image(*shown_in, *image);
            })) {
            dom::element* const container = element.scroll_container(false);
            if (!stale.contains(container))
                stale.push(container);
        }
        return false;
    });
    for (const auto& container : stale)
        shown_in->updates.schedule(*shown_in, container, true);
}

attribute_effect document::attribute_affects_style(attr atom) {
    for (const css::style_sheet* sheet : {&style_sheet(), &css::master_style_sheet()}) {
        if (const std::optional<bool> affects_layout = sheet->attribute_use(atom)) {
            if (*affects_layout || std::ranges::count(geometric_attributes, atom) > 0)
                return attribute_effect::relayout;
            return attribute_effect::restyle;
        }
    }
    if (std::ranges::count(geometric_attributes, atom) > 0)
        return attribute_effect::relayout;
    return std::ranges::count(painting_attributes, atom) > 0 ? attribute_effect::restyle : attribute_effect::none;
}

// ---- In and out of a view ----

void document::init_states_from_attributes(::view::view& view) {
    computed_style(view);
    for (int i = 0; i < child_count(); ++i) {
        if (const tool::handle<dom::element> child = child_at(i))
            child->init_states_from_attributes(view);
    }
}

void document::detach_from_view(::view::view& view) {
    // What it still waits for from servers would hold it, and the view's workers, as long as they take.
    view.cut_requests_of(*this);
    // Images that were on their way are asked for again if the document comes back and names them.
    for (const auto& [address, pending] : std::exchange(pending_images_, {}))
        given_up_images_.insert(address);
    // The window is the view's, and is not destroyed as a control's would be.
    set_own_window(nullptr);
    block::detach_from_view(view);
    held_.release();
    if (const tool::handle<document_budget> budget = std::exchange(stored_in, nullptr))
        budget->add_stored(-script_stored_bytes);
}

void document::adjust_direction(::view::view&, dom::style& target) {
    target.border_widths = target.paddings = target.margins = dom::sides<css::length>::all(css::length::px(0));
    target.border_styles = dom::sides<css::border_style>::all(css::border_style::none);
}

int document::tab_index() {
    const int own = block::tab_index();
    return own == dom::no_tab_index ? 0 : own;
}

// ---- Layout ----

void document::lay_out_at(::view::view& view, gfx::size client) {
    size = client;
    layout_if_width_changed(view);
    relayout_and_place_window(view, client.height);
}

void document::fit_to_view(::view::view& view) {
    if (own_window()) {
        const layout_guard pass(view);
        lay_out_at(view, view.size());
    } else {
        lay_out_at(view, size);
        update_scrollbars(view);
    }
}

void document::update_scrollbars(::view::view& view, bool reset) {
    const HWND window = own_window();
    if (!window)
        return block::update_scrollbars(view, reset);
    if (view.layout_passes != 0)
        return;

    const layout_guard pass(view);
    size = view.size();
    const gfx::point position_before = scroll_position();
    const bool is_clipped = computed_style(view).max_overflow() == css::overflow::hidden;
    if (is_clipped) {
        clear_scroll_bars(window);
        if (view.size() != size)
            lay_out_at(view, view.size());
    } else if (const std::optional<bool> laid_out = fit_window_scroll_bars(view, window)) {
        notified_size = size;
        scroll_to(position_before);
        // Bars that stay as they were move nothing: the window draws its own bars.
        if (*laid_out || scroll_position() != position_before)
            view.refresh_element_area(*this);
    }
}

/// Each bar takes room from the other axis, which may call for a new layout and other bars. Answers whether the
/// document was laid out again, or nothing when that did not end.
std::optional<bool> document::fit_window_scroll_bars(::view::view& view, HWND window) {
    const dom::style_handle style = &computed_style(view);
    // The extent walks the whole tree; it holds until the next layout.
    std::optional<gfx::rect> extent;
    const auto laid_out_extent = [&] {
        if (!extent)
            extent = content_extent(view);
        return *extent;
    };
    bool laid_out = false;
    const auto lay_out_if_resized = [&](gfx::size client) {
        const gfx::size before = std::exchange(size, client);
        if (client != before) {
            lay_out_at(view, client);
            extent.reset();
            laid_out = true;
        }
        size = client;
        return client != before;
    };
    const auto set_horizontal = [&] {
        return lay_out_if_resized(
            set_horizontal_scroll_bar(window, laid_out_extent().columns(), style->overflow_x == css::overflow::scroll));
    };
    const auto set_vertical = [&] {
        return lay_out_if_resized(
            set_vertical_scroll_bar(window, laid_out_extent().rows(), style->overflow_y == css::overflow::scroll));
    };

    for (int pass = 0; pass < scroll_bar_passes; ++pass) {
        set_horizontal();
        if (!set_vertical())
            return laid_out;
        if (!set_horizontal()) {
            // The new width may have changed the content's height, and so the range.
            if (!set_vertical())
                return laid_out;
        }
    }
    return std::nullopt;
}

dom::element* document::body() const {
    dom::element* last = nullptr;
    for (const auto& child : children) {
        if (child && child->tag == html::tag::body)
            last = child;
    }
    return last;
}

std::vector<page_range> document::paginate(::view::view& view,
                                           const std::function<std::optional<int>(int page, int y)>& page_height) {
    dom::element* const body = this->body();
    if (!body)
        return {};

    std::vector<page_range> ranges;
    const int body_end = body->size.height > 0 ? body->position.y + body->size.height : 0;
    for (int y = 0; y < body_end && std::ssize(ranges) < max_page_count; y = ranges.back().last) {
        const std::optional<int> height = page_height(static_cast<int>(ranges.size()), y);
        if (!height || *height <= 0)
            break;
        const gfx::span page{y, y + *height};
        ranges.push_back({y, dom::settled_page_break(view, *body, body->position.y, page, *height)});
    }
    if (ranges.empty())
        ranges.emplace_back();
    return ranges;
}

// ---- Geometry ----

gfx::rect document::window_client_rect() const {
    return gfx::rect(client_size_or(own_window(), size));
}

bool document::has_horizontal_scrollbar() {
    return own_window() ? window_client_rect().width() < intrinsic_size().width : block::has_horizontal_scrollbar();
}

bool document::has_vertical_scrollbar() {
    return own_window() ? window_client_rect().height() < intrinsic_size().height : block::has_vertical_scrollbar();
}

gfx::rect document::scroll_area_rect() {
    return own_window() ? window_client_rect() : block::scroll_area_rect();
}

gfx::rect document::scrollbar_client_rect(::view::view& view) {
    return own_window() ? window_client_rect() : block::scrollbar_client_rect(view);
}

gfx::point document::position_in_view() {
    return parent ? position + parent->position_in_view() : position;
}

gfx::rect document::caret_rect(::view::view& view, const dom::bookmark& place) {
    constexpr gfx::rect nowhere{0, 0, 10, 10};
    if (!place.element)
        return nowhere;
    if (place.element.get() == this)
        return block::caret_rect(view, place);
    return place.element->caret_rect(view, place) + place.element->position_in_document();
}

} // namespace view
