#pragma once

#include "platform/critical_section.h"
#include "product_behaviors/custom_behavior.h"

#include <map>

namespace product {

/// Gives the top-level window that shows the element the region of the file that the style's "-region" names,
/// stretched to the window, and renews it when the window is resized or a script calls "update_region".
class behavior_region_window final : public custom_behavior {
public:
    /// The data type under which the region file is asked for.
    static constexpr std::uint32_t region_data_type = 1971;

    behavior_region_window() : custom_behavior(api::event_group::all) {}

    void attached(element_handle element) override;
    void detached(element_handle element) override;
    void unpack_size(element_handle element) override;
    bool unpack_script_call(element_handle element, api::script_method_params& params) override;
    bool unpack_event(element_handle element, api::behavior_event_params& params) override;
    bool unpack_data_arrived(element_handle element, api::data_arrived_params& params) override;

private:
    void request_region(element_handle element);
    /// The window was hidden or minimised when the region was last asked for.
    bool pending_ = false;
    /// The windows of each element: an element that leaves its document no longer knows them.
    struct shaped_windows {
        HWND view = nullptr;   ///< The view's own window.
        HWND shaped = nullptr; ///< The window that was given the region, null before that.
    };
    tool::critical_section lock_;
    std::map<element_handle, shaped_windows> windows_;
};

/// Makes the window that shows the element a layered one, which the engine paints with per-pixel transparency.
class behavior_transparent_window final : public custom_behavior {
public:
    behavior_transparent_window() : custom_behavior(0) {}

    void attached(element_handle element) override;
};

/// Installs the region of an RGNDATA block on the top-level window above the element's, stretched to its size, and
/// answers that window. Null, and nothing changes, for a block that is cut short, describes no area or makes no
/// region.
HWND region_apply(element_handle element, const BYTE* data, std::uint32_t size);

} // namespace product
