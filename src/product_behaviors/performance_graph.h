#pragma once

#include "platform/critical_section.h"
#include "platform/gdi.h"
#include "product_behaviors/custom_behavior.h"

#include <array>
#include <map>
#include <vector>

namespace product {

/// A time graph of processor load in the content layer: a column per sample, the overall load as its height and the
/// product's own share as its lower part, idle runs in other colours and labelled. The host gives the samples as
/// attributes, two bytes to a character, and sets "redraw" when they change; the graph is drawn into an 8-bit bitmap
/// per element that each paint stretches over the element. A drag selects a range, which the attributes "start",
/// "stop" and "scale" and a posted click report.
class behavior_performance_graph final : public custom_behavior {
public:
    behavior_performance_graph() : custom_behavior(api::event_group::mouse | api::event_group::draw) {}

    void attached(element_handle element) override;
    void detached(element_handle element) override;
    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT position,
                  std::uint32_t buttons, std::uint32_t keys) override;
    bool on_draw(element_handle element, std::uint32_t layer, HDC dc, const RECT& area) override;

    /// Palette entries of the bitmap's pixels.
    enum entry : std::uint8_t {
        empty,
        overall_busy,
        kovd_busy,
        idle_above,
        background,
        overall_idle,
        kovd_idle,
        zoom_start,
        zoom_stop,
        entry_count
    };

private:
    struct graph {
        int zoom_start = -1, zoom_stop = -1; ///< Pixels from the element's left edge.
        std::size_t buffer_size = 675;       ///< Samples.
        bool zoomable = false;
        bool selecting = false;
        std::vector<std::size_t> idle_runs; ///< Pairs: first sample of a run, the sample where it ended.
        std::array<RGBQUAD, entry_count> palette{};
        platform::gdi_object<HBITMAP> bitmap;
    };

    /// The colours of the element's own attributes and style, else the defaults.
    static void read_palette(element_handle element, graph& record);
    /// Draws the samples into a new bitmap when "redraw" asks for it. The answer is what this paint shows: nothing when
    /// the redraw lacks a sample attribute, although the element may keep its former bitmap for later paints.
    static HBITMAP prepare_buffer(element_handle element, graph& record);

    tool::critical_section lock_;
    std::map<element_handle, graph> graphs_;
};

} // namespace product
