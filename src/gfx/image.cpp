/*
 * Names the MIME type of each image format and pairs it with the encoded bytes an image keeps,
 * answering an empty result when the type is none or no bytes have been set.
 */
#include "gfx/image.h"

namespace gfx {

const char* mime_type_name(image_type type) {
    switch (type) {
    case image_type::png: return "image/png";
    case image_type::jpeg: return "image/jpeg";
    case image_type::gif: return "image/gif";
    case image_type::bmp: return "image/bmp";
    case image_type::svg: return "image/svg";
    case image_type::ico: return "image/vnd.microsoft.icon";
    default: return nullptr;
    }
}

encoded_image image::source_bytes() const {
    if (type_ == image_type::none || source_.empty())
        return {};
    return {source_, mime_type_name(type_)};
}

void image::set_source_bytes(image_type type, byte_buffer bytes) {
    type_ = type;
    source_ = std::move(bytes);
}

} // namespace gfx
