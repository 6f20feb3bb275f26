#pragma once

// Printing documents and drawing images without a window. See `function_table_message` for how to get the tables.
// Every function takes its table first, and runs on the caller's thread.

#include <windows.h>

namespace pelorid {

/// A document that is being printed.
using PrintHandle = struct PrintObject*;

enum class PrintResult : int {
    ok = 0,
    invalid_object = 1,
    load_failed = 2,
    url_failed = 3, ///< The blank document was loaded instead.
    invalid_parameter = 4,
    no_document = 5,
};

/// The host's side of a print object; not counted.
struct IPrintHost {
    /// Zero fails the request. Otherwise the bytes given to `set_data` meanwhile serve it, or else the engine loads it.
    virtual BOOL Load(PrintHandle object, const char* url) = 0;
    /// A link was drawn at `area`, in the page's logical units, right and bottom inclusive. The answer is ignored.
    virtual BOOL Hyperlink(PrintHandle object, const RECT* area, const char* url) = 0;
};

/// The one option of a print object: its value is an `IPrintHost*`.
inline constexpr UINT print_option_host = 0;

struct PrintFunctions {
    using Self = const PrintFunctions*;

    /// A new print object, the caller's until `destroy`.
    PrintResult (*create)(Self, PrintHandle* out);
    /// Destroys it.
    PrintResult (*destroy)(Self, PrintHandle object);
    /// Loads a document from memory.
    PrintResult (*load_html)(Self, PrintHandle object, const char* base_url, const BYTE* bytes, UINT size);
    /// Loads a document from a file or a server, with everything that it needs.
    PrintResult (*load_url)(Self, PrintHandle object, const char* url);
    /// The declared width of the body, in pixels.
    PrintResult (*get_document_width)(Self, PrintHandle object, int* out);
    /// The laid-out height of the body.
    PrintResult (*get_document_height)(Self, PrintHandle object, int* out);
    /// Lays the document out so that `content_width` CSS pixels span a page, whose size is in device units.
    PrintResult (*paginate)(Self, PrintHandle object, HDC dc, int content_width, int page_width, int page_height,
                            int* page_count);
    /// Draws a page, counted from 0, with its corner at `x`, `y` in device units.
    PrintResult (*render_page)(Self, PrintHandle object, HDC dc, int x, int y, int page);
    /// From `IPrintHost::Load`: supplies the bytes, which are copied. `url` is ignored.
    PrintResult (*set_data)(Self, PrintHandle object, const char* url, const BYTE* bytes, UINT size);
    /// Sets `print_option_host`.
    PrintResult (*set_option)(Self, PrintHandle object, UINT option, UINT_PTR value);
};

/// A decoded image.
using ImageHandle = struct ImageObject*;

enum class ImageResult : int {
    ok = 0,
    invalid_image = 1, ///< Also: a missing argument or an empty destination.
    undecodable = 2,
    file_not_found = 3,
    invalid_parameter = 4,
};

struct ImageFunctions {
    using Self = const ImageFunctions*;

    /// Decodes a local file; the image is the caller's until `release`.
    ImageResult (*load_file)(Self, const char* path, ImageHandle* out);
    /// Decodes bytes; the image is the caller's until `release`.
    ImageResult (*load_bytes)(Self, const BYTE* bytes, UINT size, ImageHandle* out);
    /// Makes `draw` keep the corners and stretch or tile the rest, as `mode` says.
    ImageResult (*set_expand_margins)(Self, ImageHandle image, int left, int top, int right, int bottom, UINT mode);
    /// Gives the image back.
    ImageResult (*release)(Self, ImageHandle image);
    /// The bitmap's header and one colour entry.
    ImageResult (*get_bitmap_info)(Self, ImageHandle image, BITMAPINFO* out);
    /// The pixels, borrowed, and their size in bytes.
    ImageResult (*get_bits)(Self, ImageHandle image, const BYTE** bits, UINT* size);
    /// Stretches a part of the image into a rectangle.
    ImageResult (*draw_ex)(Self, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                           int source_width, int source_height, ImageHandle image);
    /// Stretches the part from a point to the image's far corner into a rectangle.
    ImageResult (*draw_scaled)(Self, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                               ImageHandle image);
    /// Draws the whole image into a rectangle.
    ImageResult (*draw)(Self, HDC dc, int x, int y, int width, int height, ImageHandle image);
    /// Tells whether the handle is an image.
    ImageResult (*is_valid)(Self, ImageHandle image);
};

static_assert(sizeof(PrintFunctions) == 10 * sizeof(void*) && sizeof(ImageFunctions) == 10 * sizeof(void*));

} // namespace pelorid
