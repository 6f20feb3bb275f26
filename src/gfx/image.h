#pragma once

#include "gfx/geometry.h"
#include "platform/live_objects.h"
#include "tool/array.h"
#include "tool/object.h"
#include "tool/string.h"

#include <cstdint>
#include <vector>

namespace gfx {

class animated_image;
class bitmap;
class graphics;

using byte_view = tool::byte_range;
using byte_buffer = std::vector<std::uint8_t>;

enum class image_type { none, png, jpeg, gif, bmp, svg, ico };

/// Null for `image_type::none`.
const char* mime_type_name(image_type type);

/// An image as a file would hold it; empty, with a null type, when there is no such form.
struct encoded_image {
    byte_view bytes;
    const char* mime_type = nullptr;
};

/// A picture that knows its size and draws itself. The base itself is the placeholder that draws nothing.
class image : public tool::object {
public:
    image() = default;
    image(const image&) = delete;
    image& operator=(const image&) = delete;

    /// The address that the image came from.
    const tool::string& url() const { return url_; }
    void set_url(tool::string url) { url_ = std::move(url); }

    /// The name under which a rich-text document embeds the image.
    const tool::string& id() const { return id_; }
    void set_id(tool::string id) { id_ = std::move(id); }

    virtual bool valid() const { return false; }
    virtual bool has_nine_part() const { return false; }
    /// The image is a `bitmap` whose pixels lie in memory.
    virtual bool has_rows() const { return false; }
    /// May hold transparent pixels.
    virtual bool is_transparent() const { return false; }
    /// Known to leave every destination as it is.
    virtual bool nothing_to_draw() const { return false; }
    virtual bool is_animated() const { return false; }

    virtual bitmap* as_bitmap() { return nullptr; }
    virtual animated_image* as_animated() { return nullptr; }

    virtual gfx::size size() const { return {}; }
    /// Differs from `size` only for icons, which answer their largest entry.
    virtual gfx::size natural_size() const { return size(); }
    rect bounds() const { return rect(size()); }

    /// Draws the `source` part of the image into `destination`.
    virtual void draw(graphics& /*surface*/, const rect& /*destination*/, const rect& /*source*/) {}
    virtual void draw_tiled(graphics& /*surface*/, const rect& /*destination*/, point /*offset*/) {}
    virtual void draw_expanded(graphics& /*surface*/, const rect& /*destination*/) {}

    /// The whole image, stretched to `destination`.
    void draw_whole(graphics& surface, const rect& destination) { draw(surface, destination, bounds()); }
    /// The whole image at its own size.
    void draw_at(graphics& surface, point position) { draw_whole(surface, {position, size()}); }
    /// The part of the image that starts at `offset` and is as large as `destination`.
    void draw_part_at(graphics& surface, const rect& destination, point offset) {
        draw(surface, destination, destination.moved_to(offset));
    }

    /// The image as a file; bitmaps encode themselves on the first call. The bytes live as long as the image.
    virtual encoded_image encoded_bytes() { return source_bytes(); }
    /// The encoded bytes that the image holds already.
    encoded_image source_bytes() const;
    image_type type() const { return type_; }
    void set_source_bytes(image_type type, byte_buffer bytes);

    /// A host holds the image from now on, so it counts among the module's live objects until it is gone.
    void hand_out() noexcept { handed_out_.hand_out(); }

private:
    api::live_once_handed_out handed_out_;
    byte_buffer source_;
    image_type type_ = image_type::none;
    tool::string url_;
    tool::string id_;
};

} // namespace gfx
