// The surface's life, its coordinates and its clip, and the operations that hand over to images.

#include "gfx/graphics.h"

#include "gfx/image/bitmap.h"
#include "platform/system_library.h"

#include <atomic>

namespace gfx {

namespace {

using point_mapping = BOOL(WINAPI*)(HDC, POINT*, int);

point map_point(point_mapping mapping, HDC dc, point position) {
    POINT mapped = to_win32(position);
    mapping(dc, &mapped, 1);
    return from_win32(mapped);
}

rect map_corners(point_mapping mapping, HDC dc, const rect& area) {
    POINT corners[] = {to_win32(area.origin()), to_win32(area.corner())};
    mapping(dc, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace

int screen_dpi(bool refresh) {
    static std::atomic<int> known_dpi = 0;
    if (known_dpi == 0 || refresh) {
        const int dpi = GetDeviceCaps(window_dc().get(), LOGPIXELSY);
        known_dpi = dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
    }
    return known_dpi;
}

graphics::graphics(HDC dc) : dc_(dc) {
    if (!dc_)
        dc_ = screen_.emplace().get();
    found_.origin = origin();
    found_.text_align = SetTextAlign(dc_, TA_BASELINE);
    found_.brush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    found_.font = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    found_.pen = SelectObject(dc_, GetStockObject(BLACK_PEN));
    if (found_.font)
        kept_.font = GetStockObject(DEFAULT_GUI_FONT);
    kept_.transparent = SetBkMode(dc_, TRANSPARENT) != 0;
}

graphics::~graphics() {
    detach();
}

void graphics::detach() {
    if (!dc_)
        return;
    while (!clips_.empty())
        pop_clip();
    SetTextAlign(dc_, found_.text_align);
    // Only the origin: a surface that also clips at its origin must not leave that clip behind.
    graphics::set_origin(found_.origin);
    SelectObject(dc_, found_.pen);
    SelectObject(dc_, found_.brush);
    SelectObject(dc_, found_.font);
    pending_font_ = nullptr;
    kept_ = {};
    pen_.reset();
    brush_.reset();
    brushes_.clear();
    screen_.reset();
    dc_ = nullptr;
}

void graphics::set_origin(point position) {
    SetWindowOrgEx(dc_, position.x, position.y, nullptr);
    kept_.clip.reset();
}

point graphics::origin() const {
    POINT position{};
    GetWindowOrgEx(dc_, &position);
    return from_win32(position);
}

void graphics::offset_origin(point delta) {
    graphics::set_origin(origin() - delta);
}

point graphics::dp_to_lp(point position) const {
    return map_point(DPtoLP, dc_, position);
}

rect graphics::dp_to_lp_rect(const rect& area) const {
    return map_corners(DPtoLP, dc_, area);
}

point graphics::lp_to_dp(point position) const {
    return map_point(LPtoDP, dc_, position);
}

rect graphics::lp_to_dp_rect(const rect& area) const {
    return map_corners(LPtoDP, dc_, area);
}

size graphics::lp_to_dp_size(size extent) const {
    return lp_to_dp_rect(rect(extent)).size();
}

bool graphics::rect_visible(const rect& area) const {
    const RECT bounds = to_win32(area);
    return RectVisible(dc_, &bounds);
}

rect graphics::clip_box() const {
    if (!kept_.clip) {
        RECT box{0, 0, -1, -1};
        GetClipBox(dc_, &box);
        kept_.clip = from_win32(box);
    }
    return *kept_.clip;
}

// No pen or brush of the surface's own may be part of a saved state, where it could not be deleted.
void graphics::select_stock_pen_and_brush() {
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    brush_.reset();
    pen_.reset();
}

bool graphics::push_clip(const rect& area) {
    select_stock_pen_and_brush();
    // The saved context holds the font that the saved text state names.
    realize_font();
    clips_.push_back({SaveDC(dc_), text_, kept_});
    // GDI would turn an inside-out rectangle around, and so let drawing through.
    const RECT bounds = area.empty() ? RECT{} : to_win32(area);
    IntersectClipRect(dc_, bounds.left, bounds.top, bounds.right, bounds.bottom);
    kept_.clip.reset();
    return true;
}

bool graphics::pop_clip() {
    if (clips_.empty())
        return false;
    select_stock_pen_and_brush();
    // The restored context holds what it held when it was saved, unless it could not be saved or restored.
    const clip_level& level = clips_.back();
    kept_ = level.saved_state != 0 && RestoreDC(dc_, level.saved_state) ? level.kept : kept_state{};
    text_ = level.text;
    pending_font_ = nullptr;
    clips_.pop_back();
    return true;
}

void graphics::draw_image(const rect& area, image* picture) {
    if (picture)
        picture->draw_whole(*this, area);
}

void graphics::draw_image_expanded(const rect& area, image* picture) {
    if (picture && !area.empty())
        picture->draw_expanded(*this, area);
}

void graphics::draw_image_tiled(const rect& area, point offset, image* picture) {
    if (picture)
        picture->draw_tiled(*this, area, offset);
}

void graphics::draw_image_at(point position, bitmap* picture, int opacity) {
    if (picture)
        picture->draw_with_opacity(*this, position, opacity);
}

bool graphics::alpha_blend_image(const rect& destination, bitmap& picture, const rect& source) {
    static const auto alpha_blend = platform::system_function<decltype(AlphaBlend)>("msimg32.dll", "AlphaBlend");
    if (alpha_blend) {
        argb_bitmap premultiplied(picture.size());
        if (!premultiplied.valid())
            return false;
        premultiplied.copy_at({}, picture, picture.bounds());
        premultiplied.to_premultiplied_rounded();

        const memory_dc from(premultiplied.hbitmap(), dc_);
        if (alpha_blend(dc_, destination.left, destination.top, destination.width(), destination.height(), from.get(),
                        source.left, source.top, source.width(), source.height(), {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}))
            return true;
    }
    // The device blends nothing, as some printers and metafiles do not: the paper is what would show through.
    dib_bitmap on_paper(source.size());
    if (!on_paper.valid())
        return false;
    on_paper.fill_all(css::rgb(255, 255, 255));
    on_paper.blend_at({}, picture, source);
    on_paper.bitmap::draw(*this, destination, on_paper.bounds());
    return true;
}

bool graphics::alpha_blend_whole(const rect& destination, bitmap& picture) {
    return alpha_blend_image(destination, picture, picture.bounds());
}

} // namespace gfx
