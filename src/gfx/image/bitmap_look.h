#pragma once

#include "gfx/image/bitmap.h"

namespace gfx {

/// One of the nine parts of a 24-bit bitmap, ready for GDI: a plain colour when it is uniform, else a packed DIB.
struct nine_part_piece {
    std::optional<COLORREF> color;
    byte_buffer packed_dib;
};

/// A bitmap's pixels under one transformation, with what drawing has derived from them.
struct bitmap_look {
    struct nine_part_pieces {
        nine_part_margins margins;
        std::array<nine_part_piece, 9> pieces; ///< Row by row from the top left.
    };

    struct derived_forms {
        std::vector<tool::handle<bitmap>> scaled_copies; ///< The one used last comes first.
        byte_buffer packed_dib;
        std::optional<nine_part_pieces> nine_parts;
    };

    const css::transformation* transformation = nullptr;
    byte_buffer pixels; ///< Empty when the stored pixels show unchanged.
    derived_forms derived;
};

/// The stored pixels of `source` as `record` changes them; empty when it changes nothing.
byte_buffer transformed_pixels(const bitmap& source, const css::transformation& record);

} // namespace gfx
