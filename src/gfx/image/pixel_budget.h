#pragma once

#include "tool/object.h"

#include <atomic>
#include <cstdint>

namespace gfx {

/// The bytes of pixels that the images of one view may hold together: decoded pictures, the frames of animations and
/// the renderings of vector images. A bitmap made while a budget is being charged takes its bytes from it, or is not
/// made when they are not left, and gives them back when it goes. Bitmaps may go on any thread.
class pixel_budget : public tool::object {
public:
    static constexpr std::int64_t default_bytes = std::int64_t{256} << 20;

    explicit pixel_budget(std::int64_t bytes = default_bytes) : left_(bytes) {}

    std::int64_t left() const { return left_.load(std::memory_order_relaxed); }

    /// Takes the bytes, or nothing when fewer are left.
    bool take(std::int64_t bytes);
    void give_back(std::int64_t bytes) { left_.fetch_add(bytes, std::memory_order_relaxed); }

    /// The budget that bitmaps made on this thread are charged to, if any.
    static pixel_budget* charged();

    /// Charges the bitmaps made on this thread to a budget while it lives; a null budget charges none.
    class charging {
    public:
        explicit charging(pixel_budget* budget);
        charging(const charging&) = delete;
        charging& operator=(const charging&) = delete;
        ~charging();

    private:
        pixel_budget* before_;
    };

private:
    std::atomic<std::int64_t> left_;
};

} // namespace gfx
