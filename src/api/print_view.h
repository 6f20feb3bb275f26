#pragma once

#include "api/function_tables.h"
#include "platform/live_objects.h"
#include "view/view.h"

namespace api {

/// A view without a window, for the media type "print", that splits its document into pages and draws them on a device
/// context. Every request is served before the load that makes it returns. The host holds it, so it counts among the
/// module's live objects.
class print_view final : live_object, public view::view {
public:
    print_view() { set_media("print"); }
    ~print_view() override;

    /// Null for what is not the handle of a print view.
    static print_view* from_handle(pelorid::PrintHandle object);
    pelorid::PrintHandle handle() { return reinterpret_cast<pelorid::PrintHandle>(this); }

    print_host* host = nullptr;
    tool::byte_array pending_data; ///< The host's answer to the request that it is being asked for.

    /// Loads a file or a server's document; false when the blank document had to be loaded instead.
    bool load_address(std::string_view url);

    /// Fills `pages`. `content_width` CSS pixels span the width of `page`, which is in device units.
    void paginate(HDC dc, int content_width, gfx::size page);

    /// `corner` is in device units.
    void render_page(HDC dc, gfx::point corner, int page);

    bool renders_pages() const override { return true; }
    gfx::graphics& measure_graphics() override { return printer_ ? *printer_ : view::measure_graphics(); }

    void wake() override {}
    void invalidate_rect(const gfx::rect&) override {}
    void set_cursor(int) override {}
    void set_window_timer(UINT_PTR, unsigned) override {}

private:
    static constexpr std::uint32_t live_tag = 0x50524E54;

    bool serve_request(::view::data_request& request, bool synchronous) override;

    /// Scales the surface so that the content spans the page, and clips it to the page.
    void map_page(gfx::print_graphics& surface, gfx::point corner) const;
    void lay_out_pages(::view::document& root, gfx::size page);

    volatile std::uint32_t validity_tag_ = live_tag;
    gfx::size page_size_;              ///< In device units.
    int content_width_ = 0;            ///< In logical units, which are the screen's pixels.
    gfx::graphics* printer_ = nullptr; ///< While paginating.
};

} // namespace api
