#pragma once

#include "gfx/image.h"

#include <commctrl.h>

namespace gfx {

/// An icon of an image list or of an ICO file. It is centred in its destination, not stretched.
class icon_image final : public image {
public:
    /// The list is borrowed.
    icon_image(HIMAGELIST list, int index, gfx::size extent)
        : list_(list), index_(index), smallest_(extent), largest_(extent) {}

    /// Null unless `file` is an icon directory with an entry of less than 256 pixels.
    static tool::handle<icon_image> from_ico(byte_view file);

    bool valid() const override { return true; }
    bool is_transparent() const override { return true; }
    gfx::size size() const override { return smallest_; }
    gfx::size natural_size() const override { return largest_; }
    void draw(graphics& surface, const rect& destination, const rect& source) override;

private:
    void draw_on(HDC dc, const rect& area) const;

    HIMAGELIST list_;
    int index_;
    gfx::size smallest_;
    gfx::size largest_;
};

} // namespace gfx
