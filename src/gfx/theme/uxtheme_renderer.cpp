#include "gfx/bitmap_graphics.h"
#include "gfx/image/pixel.h"
#include "gfx/theme/renderers.h"
#include "platform/system_library.h"

#include <uxtheme.h>
#include <vsstyle.h>

namespace gfx {

namespace {

/// In the order of `theme_class`.
constexpr const wchar_t* class_names[] = {L"Button", L"Edit",     L"Scrollbar", L"Treeview", L"Combobox", L"Tab",
                                          L"Spin",   L"Progress", L"Trackbar",  L"Rebar",    L"Toolbar",  L"Header"};

struct uxtheme_functions {
    decltype(&OpenThemeData) open;
    decltype(&CloseThemeData) close;
    decltype(&DrawThemeBackground) draw_background;
    decltype(&GetThemeBackgroundContentRect) content_rect;
    decltype(&GetThemeInt) integer_property;
    decltype(&GetThemePartSize) part_size;
    decltype(&IsThemeBackgroundPartiallyTransparent) is_transparent;

    /// False when a function is missing.
    bool bind() {
        const auto find = [library = platform::system_library("uxtheme.dll")]<class Function>(Function*& function,
                                                                                              const char* name) {
            function = platform::library_function<Function>(library, name);
            return function != nullptr;
        };
        return find(open, "OpenThemeData") && find(close, "CloseThemeData") &&
               find(draw_background, "DrawThemeBackground") && find(content_rect, "GetThemeBackgroundContentRect") &&
               find(integer_property, "GetThemeInt") && find(part_size, "GetThemePartSize") &&
               find(is_transparent, "IsThemeBackgroundPartiallyTransparent");
    }
};

/// A theme draws some parts with premultiplied opacity, and others through plain GDI, which leaves the fourth bytes 0.
/// The middle row tells which it was; the first kind is converted to the engine's transparency.
void adopt_theme_alpha(argb_bitmap& drawn) {
    constexpr int highest_mean_without_alpha = 200;
    const auto [width, height] = drawn.size();
    std::int64_t sum = 0;
    for (int x = 0; x < width; ++x)
        sum += drawn.row(height / 2)[x * argb_pixel_bytes + alpha_byte];
    const std::int64_t mean = sum / width;
    if (mean <= highest_mean_without_alpha)
        return;
    if (mean != 255)
        drawn.unpremultiply();
    drawn.invert_alpha();
}

/// Owns its theme handles, so that one thread may go on drawing with it while another replaces it.
class uxtheme_renderer final : public theme_renderer {
public:
    bool open_themes() {
        if (!functions_.bind())
            return false;
        for (const wchar_t* name : class_names) {
            if (!themes_.emplace_back(functions_.open(nullptr, name), functions_.close))
                return false;
        }
        return true;
    }

    bool uses_visual_styles() const override { return true; }

    void draw_part(const theme_row& row, graphics& surface, const rect& area) override {
        draw_themed(row, surface, is_trackbar_track(row) ? trackbar_groove(row, area) : area);
    }

    size part_size(const theme_row& row) const override {
        if (row.control == theme_class::progress && (row.part == PP_BAR || row.part == PP_BARVERT))
            return {14, 14};
        SIZE natural{};
        functions_.part_size(theme_of(row), window_dc().get(), row.part, row.state, nullptr, TS_TRUE, &natural);
        return from_win32(natural);
    }

    bool is_transparent(const theme_row& row) const override {
        return row.control == theme_class::button || row.control == theme_class::spin ||
               row.control == theme_class::trackbar || functions_.is_transparent(theme_of(row), row.part, row.state);
    }

    std::optional<int> part_property(const theme_row& row, int property) const override {
        int value = 0;
        if (FAILED(functions_.integer_property(theme_of(row), row.part, row.state, property, &value)))
            return {};
        return value;
    }

    int border_width() const override {
        constexpr theme_row text_box{theme_class::edit, EP_EDITTEXT, ETS_NORMAL};
        constexpr RECT outside{0, 0, 100, 100};
        RECT inside{};
        if (FAILED(functions_.content_rect(theme_of(text_box), window_dc().get(), text_box.part, text_box.state,
                                           &outside, &inside)))
            return theme_renderer::border_width();
        return (from_win32(outside).width() - from_win32(inside).width()) / 2;
    }

    void draw_hscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                              const rect& area) override {
        draw_themed(scrollbar_row(true, part, state), surface, area);
        if (part == scrollbar_part::thumb)
            draw_gripper(SBP_GRIPPERHORZ, state, surface, area.center(), {area.width() / 2, area.height()});
    }

    void draw_vscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                              const rect& area) override {
        draw_themed(scrollbar_row(false, part, state), surface, area);
        if (part == scrollbar_part::thumb)
            draw_gripper(SBP_GRIPPERVERT, state, surface, area.center(), {area.width(), area.height() / 2});
    }

private:
    using theme_handle = std::unique_ptr<std::remove_pointer_t<HTHEME>, decltype(&CloseThemeData)>;

    HTHEME theme_of(const theme_row& row) const { return themes_[static_cast<std::size_t>(row.control)].get(); }

    /// Only a gripper that is smaller than `room` is drawn.
    void draw_gripper(int part, scrollbar_state state, graphics& surface, point center, size room) {
        const theme_row row{theme_class::scrollbar, part, static_cast<int>(state)};
        const size natural = part_size(row);
        if (natural.width < room.width && natural.height < room.height)
            draw_themed(row, surface, {center - point{natural.width / 2, natural.height / 2}, natural});
    }

    void draw_background(const theme_row& row, const graphics& surface, const rect& area) const {
        const RECT bounds = to_win32(area);
        functions_.draw_background(theme_of(row), surface.dc(), row.part, row.state, &bounds, nullptr);
    }

    void draw_themed(const theme_row& row, graphics& surface, const rect& area) const {
        const bitmap* target = surface.target_bitmap();
        if (target && target->has_alpha()) {
            if (argb_bitmap drawn(area.size()); drawn.valid()) {
                draw_background(row, bitmap_graphics(drawn), drawn.bounds());
                adopt_theme_alpha(drawn);
                return surface.draw_image(area, &drawn);
            }
        }
        draw_background(row, surface, area);
    }

    uxtheme_functions functions_{};
    std::vector<theme_handle> themes_;
};

} // namespace

tool::handle<theme_renderer> make_uxtheme_renderer() {
    const auto renderer = tool::make_handle<uxtheme_renderer>();
    return renderer->open_themes() ? renderer.get() : nullptr;
}

} // namespace gfx
