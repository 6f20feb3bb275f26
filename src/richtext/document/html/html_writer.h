#pragma once

#include "richtext/document/caret_walker.h"

#include <functional>
#include <string_view>

namespace richtext {

/// Which images a whole document carries in its head.
enum class embedding_level : int {
    none = 0,
    pasted = 1, ///< This and the next alike: those of "cid:" and "file:" URLs.
    local = 2,
    all = 3,
};

/// Whether the bytes of the image that the document keeps under a URL may be embedded in what is written. Null gives
/// every image.
using image_giving = std::function<bool(const tool::string& url)>;

/// The walker's range as UTF-8 HTML without a byte-order mark: a whole document whose head names `generator`, or a
/// fragment between its markers, as the range asks. The fragment of a PLAINTEXT root is only its escaped text.
tool::string write_document(caret_walker& walker, std::string_view generator,
                            embedding_level level = embedding_level::none, const image_giving& gives = {});

/// Makes `bytes` the content of a file, whose path is a narrow URL's text. False unless all of them were written.
bool write_file(const tool::string& path, std::string_view bytes);

} // namespace richtext
