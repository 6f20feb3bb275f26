#include "api/print_view.h"

#include "gfx/print_graphics.h"
#include "tool/scoped_value.h"

namespace api {
namespace {

constexpr int css_dpi = 96;

/// Tells the host of the links that are drawn.
class link_reporting_graphics final : public gfx::print_graphics {
public:
    link_reporting_graphics(HDC printer, print_view& owner) : print_graphics(printer), owner_(owner) {}

    void host_hook(const gfx::rect& area, std::string_view url) override {
        // Links of other pages that happen to be drawn are clipped away.
        if (!owner_.host || !rect_visible(area))
            return;
        const gfx::rect on_page = area - origin();
        const RECT inclusive{on_page.left, on_page.top, on_page.right, on_page.bottom};
        owner_.host->Hyperlink(owner_.handle(), &inclusive, tool::string(url).c_str());
    }

private:
    print_view& owner_;
};

int screen_resolution() {
    const gfx::window_dc screen;
    const int resolution = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return resolution != 0 ? resolution : css_dpi;
}

} // namespace

print_view::~print_view() {
    validity_tag_ = 0;
}

print_view* print_view::from_handle(pelorid::PrintHandle object) {
    auto* const printed = reinterpret_cast<print_view*>(object);
    return printed && printed->validity_tag_ == live_tag ? printed : nullptr;
}

bool print_view::load_address(std::string_view url) {
    const tool::url address(url);
    const bool loaded = !address.path.empty() && net::is_file_url(url)
                            ? load_file(address.file_path())
                            : !address.host.empty() && address.port != 0 && load_url_request(url);
    if (!loaded)
        load_blank();
    return loaded;
}

bool print_view::serve_request(::view::data_request& request, bool) {
    if (host) {
        pending_data.clear();
        if (!host->Load(handle(), request.url.c_str()))
            return false;
        if (!pending_data.empty()) {
            request.data = std::exchange(pending_data, {});
            return true;
        }
    }
    return view::serve_request(request, true);
}

void print_view::map_page(gfx::print_graphics& surface, gfx::point corner) const {
    const HDC dc = surface.dc();
    SetViewportOrgEx(dc, corner.x, corner.y, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, page_size_.width, page_size_.width, nullptr);
    SetWindowExtEx(dc, content_width_, content_width_, nullptr);

    const gfx::rect page = surface.dp_to_lp_rect({corner, page_size_});
    IntersectClipRect(dc, page.left, page.top, page.right + 1, page.bottom + 1);
    surface.set_page_rect(page);
}

void print_view::paginate(HDC dc, int content_width, gfx::size page) {
    page_size_ = page;
    content_width_ = static_cast<int>(std::int64_t{content_width} * screen_resolution() / css_dpi);

    gfx::print_graphics surface(dc);
    map_page(surface, {});
    const ::tool::scoped_value<gfx::graphics*> measuring(printer_, &surface);
    const tool::handle<::view::document> root = root_element();
    root->scroll_to({});
    root->reset_style_deep();
    lay_out_pages(*root, surface.page_rect().size());
}

void print_view::lay_out_pages(::view::document& root, gfx::size page) {
    const ::view::layout_guard pass(*this);
    size_ = page;
    root.used_width(*this, page);
    root.layout_if_width_changed(*this);
    const int content_height = root.intrinsic_size().height + root.outer_edges().vertical();
    root.relayout_and_place_window(*this, std::max(page.height, content_height));
    pages = root.paginate(*this, [&](int, int) { return page.height; });
}

void print_view::render_page(HDC dc, gfx::point corner, int page) {
    link_reporting_graphics surface(dc, *this);
    map_page(surface, corner);
    print_page(surface, page);
}

} // namespace api
