#pragma once

// Pages of nothing but boxes, written short.

#include "gfx/bitmap_graphics.h"
#include "gfx/codecs/codecs.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace test {

/// Markup from a shorthand in which `{declarations}` is a DIV, and `[...]` right after it holds its content. A name
/// before the brace, as in `a{...}`, is its id. Anything else is markup as it stands.
inline std::string boxes(std::string_view shorthand) {
    std::string markup;
    for (std::size_t i = 0; i < shorthand.size(); ++i) {
        const char unit = shorthand[i];
        if (unit == '{') {
            const std::size_t name = markup.find_last_not_of("abcdefghijklmnopqrstuvwxyz") + 1;
            const std::string id = markup.substr(name);
            const std::size_t end = shorthand.find('}', i);
            markup.resize(name);
            markup += "<div" + (id.empty() ? "" : " id=" + id) + " style=\"";
            markup += std::string(shorthand.substr(i + 1, end - i - 1)) + "\">";
            const bool has_content = shorthand.substr(end + 1).starts_with('[');
            markup += has_content ? "" : "</div>";
            i = end + has_content;
        } else if (unit == ']') {
            markup += "</div>";
        } else {
            markup += unit;
        }
    }
    return markup;
}

/// A page of 400 x 300 pixels without scroll bars of its own.
class box_page : public page {
public:
    explicit box_page(std::string_view shorthand, std::string_view sheet = {}) { show(shorthand, sheet); }
    box_page() = default;

    void show(std::string_view shorthand, std::string_view sheet = {}) {
        load_body("html { overflow: hidden; background-color: white; color: black; }" + std::string(sheet),
                  boxes(shorthand));
        // Blocks get their scroll bars when they are first painted.
        paint();
    }

    std::vector<gfx::rect> content_boxes_of(std::string_view selector) {
        std::vector<gfx::rect> found;
        for (const auto& element : all(selector))
            found.push_back(element->content_box_in_view());
        return found;
    }

    /// The id of the element under a point.
    std::string id_at(gfx::point point) {
        flush();
        const dom::element* hit = view().element_at_point(point);
        return hit ? std::string(hit->attributes.get_narrow(html::attr::id).view()) : "none";
    }
};

constexpr gfx::rect box(int x, int y, int width, int height) {
    return {{x, y}, {width, height}};
}

/// A shorthand, and the content boxes of the elements that have an id, in document order.
struct box_case {
    const char* shorthand;
    std::vector<gfx::rect> expected;
};

inline void expect_boxes(std::initializer_list<box_case> cases, std::string_view sheet = {}) {
    for (const auto& [shorthand, expected] : cases)
        EXPECT_EQ(box_page(shorthand, sheet).content_boxes_of("[id]"), expected) << shorthand;
}

/// Serves a PNG file of `size` pixels, which `draw` paints.
template <typename Drawing>
void serve_png(page& target, std::string_view url, gfx::size size, Drawing draw) {
    const auto pixels = tool::make_handle<gfx::dib_bitmap>(size);
    {
        gfx::bitmap_graphics surface(*pixels);
        draw(surface);
        GdiFlush();
    }
    target.serve(url, tool::as_text(gfx::encode_image(*pixels, gfx::image_type::png)));
}

inline constexpr css::color white = css::rgb(255, 255, 255), black = css::rgb(0, 0, 0);
inline constexpr css::color red = css::rgb(255, 0, 0), lime = css::rgb(0, 255, 0), blue = css::rgb(0, 0, 255);

} // namespace test
