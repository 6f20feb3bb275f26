/*
 * Turns three sample texts into an 8-bit bitmap and paints it, with labels over the idle runs and
 * two marker lines for a dragged range. Attaching reads the palette and the zoom flag; the
 * "redraw" attribute makes the next paint rebuild the bitmap and the runs, while other paints
 * stretch what is there. Mouse handling changes the selection in the element's record and
 * publishes it as attributes on release. Painting and mouse handling hold the lock throughout,
 * because they work on a reference into the shared map.
 */
#include "product_behaviors/performance_graph.h"

#include "product_behaviors/color_text.h"
#include "tool/numbers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace product {
namespace {

// The most rows that a bitmap gets; on_draw uses the same limit for the height of its source
// rectangle.
constexpr int max_rows = 100;
constexpr int idle_variant_level = 63; ///< Above it a column takes the idle colours.
constexpr int idle_run_level = 64;     ///< Above it a sample belongs to an idle run.
// The divisor that turns a sample byte into rows: of 100 rows, 255 fills all and 128 fills 50.
constexpr std::uint32_t level_count = 255;
constexpr UINT label_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

struct palette_setting {
    behavior_performance_graph::entry entry;
    const char* name; ///< Null for a fixed colour.
    rgba fallback;
};

/// In this order, since the idle variants fall back to the colours read before them.
constexpr palette_setting palette_settings[] = {
    {behavior_performance_graph::empty, nullptr, {255, 255, 255}},
    {behavior_performance_graph::overall_busy, "-systembar-color", {0, 255, 0}},
    {behavior_performance_graph::kovd_busy, "-tamberbar-color", {255, 255, 0}},
    {behavior_performance_graph::idle_above, "-separatorbar-color", {39, 39, 39}},
    {behavior_performance_graph::background, "-backgroundbar-color", {171, 171, 171}},
    {behavior_performance_graph::overall_idle, "-systemidlebar-color", {}},
    {behavior_performance_graph::kovd_idle, "-tamberidlebar-color", {}},
    {behavior_performance_graph::zoom_start, "-startbar-color", {191, 0, 191}},
    {behavior_performance_graph::zoom_stop, "-stopbar-color", {255, 0, 0}},
};

rgba to_rgba(RGBQUAD color) {
    return {color.rgbRed, color.rgbGreen, color.rgbBlue, 0};
}

// RGBQUAD stores blue first, so the order is turned round; its fourth byte is reserved and has to
// be 0.
RGBQUAD to_quad(rgba color) {
    return {color.blue, color.green, color.red, 0};
}

COLORREF to_colorref(RGBQUAD color) {
    return RGB(color.rgbRed, color.rgbGreen, color.rgbBlue);
}

/// The bytes of a sample text: two to a character, the low one first.
std::span<const std::uint8_t> sample_bytes(const wchar_t* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), std::wcslen(text) * sizeof(wchar_t)};
}

// CreateDIBSection expects the colour table directly behind the header, so these two members have
// to stay adjacent and in this order.
struct bitmap_info {
    BITMAPINFOHEADER header;
    RGBQUAD colors[behavior_performance_graph::entry_count];
};

platform::gdi_object<HPEN> make_pen(RGBQUAD color) {
    const LOGBRUSH brush{BS_SOLID, to_colorref(color), 0};
    return platform::gdi_object<HPEN>(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 1, &brush, 0, nullptr));
}

void draw_vertical(HDC dc, HPEN pen, int x, int top, int bottom) {
    const platform::scoped_selection selected(dc, pen);
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, bottom);
}

} // namespace

// A record left under the same handle is replaced together with its bitmap, runs and selection.
// The palette and `zoomable` are read only here, so a later change of those attributes has no
// effect until the next attach.
void behavior_performance_graph::attached(element_handle handle) {
    graph fresh;
    read_palette(handle, fresh);
    fresh.zoomable = element(handle).has_attribute("zoomable");
    const tool::critical_section_guard guard(lock_);
    graphs_.insert_or_assign(handle, std::move(fresh));
}

void behavior_performance_graph::read_palette(element_handle handle, graph& record) {
    const element self(handle);
    for (const auto& [entry, name, fallback] : palette_settings) {
        rgba base = fallback;
        // An idle colour defaults to the busy colour already in the record, not to the table's
        // empty one: an element that sets only "-systembar-color" gets it for busy and idle
        // columns alike.
        if (entry == overall_idle || entry == kovd_idle)
            base = to_rgba(record.palette[entry == overall_idle ? overall_busy : kovd_busy]);
        record.palette[entry] = to_quad(name ? color_attribute(self, name, base) : base);
    }
}

void behavior_performance_graph::detached(element_handle handle) {
    const tool::critical_section_guard guard(lock_);
    graphs_.erase(handle);
}

HBITMAP behavior_performance_graph::prepare_buffer(element_handle handle, graph& record) {
    const element self(handle);
    if (!self.has_attribute("redraw"))
        return record.bitmap.get();
    // Removed before anything can fail, so a request gets one attempt, and a failed one is not
    // repeated at each paint.
    self.remove_attribute("redraw");
    // A zoomable graph gives up its picture at once, so a redraw without samples leaves it blank
    // for later paints too.
    if (record.zoomable)
        record.bitmap.reset();
    const wchar_t* overall = self.attribute("overall");
    const wchar_t* kovd = self.attribute("kovd");
    const wchar_t* idle = self.attribute("idle");
    if (!overall || !kovd || !idle || !self.has_attribute("buffersize"))
        return nullptr;
    const int columns = self.int_attribute("buffersize");
    const RECT box = self.location(api::location_area::content_box | api::location_origin::window);
    // A negative height gets the full 100 rows, while a height of 0 is refused below.
    const int rows = box.bottom - box.top < 0 ? max_rows : std::min(max_rows, int(box.bottom - box.top));
    // Rows of a DIB are padded to a multiple of four bytes: 675 columns take (675 + 3) / 4 * 4 =
    // 676. The 64-bit type keeps the product with the rows from overflowing before it is compared
    // with INT_MAX.
    const std::int64_t row_bytes = (std::int64_t{columns} + 3) / 4 * 4;
    // No bitmap can be made of such a size; the samples' count stays what it was, so that nothing divides by 0.
    if (columns <= 0 || rows <= 0 || row_bytes * rows > INT_MAX) {
        record.bitmap.reset();
        return nullptr;
    }
    record.buffer_size = static_cast<std::size_t>(columns);

    bitmap_info info{};
    // The positive height makes the bitmap bottom-up: row 0 is the lowest line, and bars grow
    // upwards with the row index. The header announces seven colours, `empty` to `kovd_idle`. The
    // two zoom colours serve only the pens, and no pixel may use them.
    info.header = {
        sizeof(BITMAPINFOHEADER), columns,        rows, 1, 8, BI_RGB, static_cast<DWORD>(row_bytes * rows), 0, 0,
        entry_count - 2,          entry_count - 2};
    std::ranges::copy(record.palette, info.colors);
    void* bits = nullptr;
    record.bitmap.reset();
    const HDC screen = CreateCompatibleDC(nullptr);
    record.bitmap.reset(
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    DeleteDC(screen);
    if (!record.bitmap || !bits) {
        record.bitmap.reset();
        return nullptr;
    }

    auto* const pixels = static_cast<std::uint8_t*>(bits);
    // Entry 0 is white, which has no effect under the SRCAND of on_draw, so unfilled pixels show
    // what lies behind the graph.
    std::memset(pixels, empty, static_cast<std::size_t>(row_bytes * rows));
    const auto overall_levels = sample_bytes(overall), kovd_levels = sample_bytes(kovd),
               idle_levels = sample_bytes(idle);
    // The shortest text decides: texts of 300, 340 and 340 characters give 600 samples, and in a
    // buffer of 675 the columns from 600 on stay empty.
    const std::size_t samples =
        std::min({overall_levels.size(), kovd_levels.size(), idle_levels.size(), record.buffer_size});
    record.idle_runs.clear();
    for (std::size_t column = 0; column < samples; ++column) {
        const int bar_top = static_cast<int>(rows * overall_levels[column] / level_count);
        const int kovd_top = static_cast<int>(rows * kovd_levels[column] / level_count);
        const bool idle_colors = idle_levels[column] > idle_variant_level;
        // With 100 rows, levels of 128 overall and 51 kovd give tops of 50 and 20: rows 0 to 19
        // take the kovd colour and rows 20 to 49 the overall one. A kovd level above the overall
        // one is cut off at bar_top.
        for (int row = 0; row < bar_top; ++row)
            pixels[row * row_bytes + column] =
                row < kovd_top ? (idle_colors ? kovd_idle : kovd_busy) : (idle_colors ? overall_idle : overall_busy);
        // An odd count means that the last start has no end yet. Idle levels of 10, 80, 90 and 20
        // store 1 and 3, since the end is the first sample outside the run.
        const bool run_open = record.idle_runs.size() % 2 == 1;
        if (idle_levels[column] > idle_run_level) {
            if (!run_open)
                record.idle_runs.push_back(column);
            for (int row = bar_top; row < rows; ++row)
                pixels[row * row_bytes + column] = idle_above;
        } else if (run_open) {
            record.idle_runs.push_back(column);
        }
    }
    // A run still open after the last sample is closed at the buffer's last column, so that the
    // list holds whole pairs.
    if (record.idle_runs.size() % 2 == 1)
        record.idle_runs.push_back(record.buffer_size - 1);
    return record.bitmap.get();
}

bool behavior_performance_graph::on_draw(element_handle handle, std::uint32_t layer, HDC dc, const RECT& area) {
    if (layer != api::draw_layer::content)
        return false;
    const element self(handle);
    const tool::critical_section_guard guard(lock_);
    graph& record = graphs_[handle];
    // This has to come before the geometry, since it may change the buffer size and the idle runs
    // used below.
    const HBITMAP shown = prepare_buffer(handle, record);

    const platform::saved_dc_state saved(dc);
    SetTextAlign(dc, 0);
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int buffer_size = static_cast<int>(std::min<std::size_t>(record.buffer_size, INT_MAX));
    int source_x = 0, source_width = buffer_size;
    if (self.has_attribute("startOffset") && self.has_attribute("stopOffset")) {
        // stopOffset serves as the number of columns shown, not as the last one: offsets of 100
        // and 50 show columns 100 to 149. The minimum of 1 keeps the scale below from dividing by
        // 0.
        source_x = self.int_attribute("startOffset");
        source_width = std::max(1, self.int_attribute("stopOffset"));
    }
    if (shown) {
        const platform::memory_dc source(shown, dc);
        // Where columns are squeezed together, this mode combines their colours with AND instead
        // of dropping some, so a narrow dark column still leaves a trace.
        SetStretchBltMode(dc, BLACKONWHITE);
        StretchBlt(dc, area.left, area.top, width, height, source.get(), source_x, 0, source_width,
                   std::min(height, max_rows), SRCAND);
    }

    if (const wchar_t* label = self.attribute("idleLabel")) {
        const int label_length = static_cast<int>(std::wcslen(label));
        RECT measured{};
        DrawTextW(dc, label, label_length, &measured, DT_CALCRECT);
        // Only a zoom that starts after the first sample measures the runs by the samples that it shows.
        const int scale_samples = self.int_attribute("startOffset") != 0 ? source_width : buffer_size;
        // Pixels per sample. A width of 300 over 600 samples gives 0.5, so a run from 100 to 300
        // lies at 50 to 150. With a start of 100 and 50 columns shown it is 6, and a run from 110
        // to 130 lies at 60 to 180.
        const double scale = static_cast<double>(width) / scale_samples;
        for (std::size_t run = 0; run + 1 < record.idle_runs.size(); run += 2) {
            // Kept within the area before it becomes an int, so that far offsets cannot overflow it.
            const auto edge = [&](std::size_t sample) {
                const double offset = (static_cast<double>(sample) - source_x) * scale;
                return area.left + static_cast<int>(std::clamp<double>(offset, 0, std::max(width, 0)));
            };
            RECT box{edge(record.idle_runs[run]), area.top, edge(record.idle_runs[run + 1]), area.bottom};
            if (box.right - box.left >= measured.right - measured.left)
                DrawTextW(dc, label, label_length, &box, label_flags);
        }
    }

    // A zoom_start of -1 means that there is no selection. "clearZoom" is therefore consumed only
    // when there is one to clear, and the reported range goes with it.
    if (record.zoomable && record.zoom_start != -1) {
        if (self.has_attribute("clearZoom")) {
            self.remove_attribute("clearZoom");
            record.selecting = false;
            record.zoom_start = record.zoom_stop = -1;
            for (const char* reported : {"start", "stop", "scale"})
                self.remove_attribute(reported);
        } else {
            const auto start_pen = make_pen(record.palette[zoom_start]);
            const auto stop_pen = make_pen(record.palette[zoom_stop]);
            draw_vertical(dc, start_pen.get(), area.left + record.zoom_start, area.top, area.bottom);
            draw_vertical(dc, stop_pen.get(), area.left + record.zoom_stop, area.top, area.bottom);
        }
    }
    return true;
}

bool behavior_performance_graph::on_mouse(element_handle handle, element_handle target, std::uint32_t command,
                                          POINT position, std::uint32_t buttons, std::uint32_t) {
    const element self(handle);
    const tool::critical_section_guard guard(lock_);
    graph& record = graphs_[handle];
    const auto within_width = [&] {
        const RECT box = self.location(api::location_area::content_box | api::location_origin::window);
        return std::clamp<int>(position.x, 0, std::max<int>(0, box.right - box.left));
    };
    if (command == api::mouse_code::down && buttons == api::mouse_button::left) {
        record.zoom_start = position.x;
        record.selecting = true;
        // With the capture, moves and the release arrive even from outside the element;
        // within_width then pins them to its edges.
        api::element_capture_mouse(handle);
    } else if (command == api::mouse_code::move && record.selecting) {
        record.zoom_stop = within_width();
        self.update_ex(1);
    } else if (command == api::mouse_code::up && buttons == api::mouse_button::left) {
        record.selecting = false;
        record.zoom_stop = within_width();
        const RECT box = self.location(api::location_area::content_box | api::location_origin::window);
        // The range is written before the click is posted, so that whoever receives the click
        // finds it. "scale" is the element's width, which gives the other two their proportion: 50
        // and 150 at a scale of 200 are one and three quarters of the graph.
        self.set_attribute("start", tool::int_to_text(record.zoom_start).c_str());
        self.set_attribute("stop", tool::int_to_text(record.zoom_stop).c_str());
        self.set_attribute("scale", tool::int_to_text(box.right - box.left).c_str());
        self.post_event(api::behavior_code::button_click, target ? target : handle, 0);
        self.update_ex(1);
        ReleaseCapture();
    }
    return false;
}

} // namespace product
