#pragma once

#include "gfx/svg/vector_canvas.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace test {

/// A canvas pixel; `alpha` is its opacity.
struct rgba {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    friend bool operator==(const rgba&, const rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const rgba& p) {
        return out << '(' << p.red << ", " << p.green << ", " << p.blue << ", " << p.alpha << ')';
    }
};

/// A vector canvas over transparent pixels of its own.
class canvas_sheet {
public:
    explicit canvas_sheet(int width = 100, int height = 100) : bytes_(static_cast<std::size_t>(width) * height * 4) {
        canvas.attach(bytes_.data(), width, height, width * 4);
    }

    rgba at(int x, int y) const {
        const std::uint8_t* pixel = &bytes_[(static_cast<std::size_t>(y) * canvas.width() + x) * 4];
        return {pixel[2], pixel[1], pixel[0], pixel[3]};
    }

    /// How much is painted, in whole pixels.
    double covered_area() const {
        double sum = 0;
        for (std::size_t alpha = 3; alpha < bytes_.size(); alpha += 4)
            sum += bytes_[alpha];
        return sum / 255;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    gfx::vector_canvas canvas;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace test
