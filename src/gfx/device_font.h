#pragma once

#include "gfx/font.h"
#include "platform/spin_lock.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gfx {

/// A GDI font with what is known of its measurements on the screen. Fonts that come to the same pixels share one, on
/// any thread.
class device_font : pinned {
public:
    explicit device_font(gdi_object<HFONT> handle);
    ~device_font();

    HFONT handle() const { return handle_.get(); }
    LOGFONTA description() const;
    /// The face that GDI chose for the description on the screen, which differs from the one asked for where that
    /// one is missing or replaced.
    const std::string& realized_face() const { return realized_face_; }
    font_metrics screen_metrics() const { return metrics_; }

    std::optional<size> known_extent(std::wstring_view text) const;
    /// Only word-sized texts are kept, and only so many of them.
    void remember_extent(std::wstring_view text, size extent);

private:
    struct text_hash : std::hash<std::wstring_view> {
        using is_transparent = void;
    };

    gdi_object<HFONT> handle_;
    font_metrics metrics_;
    std::string realized_face_;
    /// The extent of one space, which every blank and every line's end asks for, kept beside the others.
    std::atomic<bool> knows_space_{false};
    size space_;
    mutable tool::spin_lock lock_; ///< Taken for each text measured.
    std::unordered_map<std::wstring, size, text_hash, std::equal_to<>> extents_;
};

/// Of the font that is selected into `dc`.
font_metrics read_font_metrics(HDC dc);

} // namespace gfx
