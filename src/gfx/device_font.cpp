/*
 * Measures a GDI font once on the screen, when it is wrapped, and then keeps the extents of short
 * texts for it. known_extent finds only what remember_extent stored before. The table of extents
 * is touched only under the lock, while a single space, once known, is read without it.
 */
#include "gfx/device_font.h"

#include <atomic>

namespace gfx {

namespace {

constexpr std::size_t longest_remembered_text = 32;
constexpr std::size_t most_remembered_texts = 4096;

std::atomic<int> live_fonts = 0;

} // namespace

int live_font_count() {
    return live_fonts;
}

font_metrics read_font_metrics(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return {metrics.tmHeight, metrics.tmAscent};
}

device_font::device_font(gdi_object<HFONT> handle) : handle_(std::move(handle)) {
    const window_dc screen;
    const scoped_selection selection(screen.get(), handle_.get());
    metrics_ = read_font_metrics(screen.get());
    char face[LF_FACESIZE] = {};
    if (GetTextFaceA(screen.get(), LF_FACESIZE, face) > 0)
        realized_face_ = face;
    ++live_fonts;
}

device_font::~device_font() {
    --live_fonts;
}

LOGFONTA device_font::description() const {
    LOGFONTA description{};
    GetObjectA(handle(), sizeof description, &description);
    return description;
}

std::optional<size> device_font::known_extent(std::wstring_view text) const {
    // The acquire pairs with the release in remember_extent: whoever sees the flag set also sees
    // the finished space_, which is never written again.
    if (text == L" " && knows_space_.load(std::memory_order_acquire))
        return space_;
    if (text.size() > longest_remembered_text)
        return {};
    const std::lock_guard guard(lock_);
    const auto found = extents_.find(text);
    return found != extents_.end() ? std::optional(found->second) : std::nullopt;
}

void device_font::remember_extent(std::wstring_view text, size extent) {
    if (text.size() > longest_remembered_text)
        return;
    const std::lock_guard guard(lock_);
    if (text == L" " && !knows_space_.load(std::memory_order_relaxed)) {
        space_ = extent;
        knows_space_.store(true, std::memory_order_release);
    }
    // A full table is emptied whole, not trimmed, so the 4097th different text starts a new one.
    if (extents_.size() >= most_remembered_texts)
        extents_.clear();
    extents_.emplace(text, extent);
}

} // namespace gfx
