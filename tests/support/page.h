#pragma once

// The fixture of the engine's tests: HTML and a size in; boxes, pixels, styles, events and markup out.

#include "gfx/image/bitmap.h"
#include "support/printers.h"
#include "support/test_view.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// The pixels of a painted page.
class picture {
public:
    explicit picture(tool::handle<gfx::bitmap> pixels) : pixels_(std::move(pixels)) {}

    gfx::bitmap& bitmap() const { return *pixels_; }

    /// Compare it with `css::rgb(red, green, blue)`.
    css::color at(gfx::point point) const;

    /// The smallest rectangle around all pixels of a colour; empty when there is none.
    gfx::rect bounds_of(css::color color) const;
    int count_of(css::color color) const;

    /// Writes a PNG file, for looking at.
    bool save(const std::string& path) const;

    friend bool operator==(const picture& a, const picture& b);

private:
    tool::handle<gfx::bitmap> pixels_;
};

/// A document in a view without a window.
///
/// Markup and text are UTF-8. Elements are named by selectors, which are matched below the root and also inside
/// frames; "html" is the root itself. Every query first brings the view up to date, as a window's message loop would.
class page {
public:
    static constexpr gfx::size default_size{400, 300};

    /// The address of a loaded page, so that src="a.png" asks for "file:///C:/site/a.png".
    static constexpr std::string_view default_url = "file:///C:/site/index.htm";

    /// Nothing is loaded yet, so that resources can be served and the view set up first.
    explicit page(gfx::size size = default_size);

    /// A whole document, as it stands.
    explicit page(std::string_view html, gfx::size size = default_size);

    /// `body` is the content of a BODY that has no margin or padding, under the rules of `sheet`.
    page(std::string_view sheet, std::string_view body, gfx::size size = default_size);

    page(const page&) = delete;
    page& operator=(const page&) = delete;
    ~page();

    // Loading.

    /// Serves `bytes` for a URL, which may be relative to `default_url`.
    void serve(std::string_view url, std::string_view bytes);
    bool load(std::string_view html, std::string_view url = default_url);
    bool load_body(std::string_view sheet, std::string_view body);
    void resize(gfx::size size);

    /// Delivers what is posted and lays out what is stale.
    void flush();

    test_view& view() const { return *view_; }
    ::view::document& document() const { return *view_->root_element(); }

    // Elements.

    /// The first match. Without one it throws, which fails the test.
    dom::element& operator[](std::string_view selector);
    dom::element* find(std::string_view selector);
    dom::element_list all(std::string_view selector);

    // Boxes, in the view's coordinates. A plain "box" is the border box.

    gfx::rect box_of(std::string_view selector);
    gfx::rect content_box_of(std::string_view selector);
    std::vector<gfx::rect> boxes_of(std::string_view selector);
    std::vector<gfx::point> corners_of(std::string_view selector);
    std::vector<gfx::size> sizes_of(std::string_view selector);

    // Styles, text and markup.

    const dom::style& style_of(std::string_view selector);

    /// One property of the computed style, as a style sheet would write it.
    std::string property_of(std::string_view selector, std::string_view name);
    std::string text_of(std::string_view selector);
    std::string html_of(std::string_view selector, bool outer = false);
    tool::value value_of(std::string_view selector);

    // Pixels, over white.

    picture paint();

    /// Repaints only `area` of an earlier picture, as a window does.
    void repaint(picture& target, const gfx::rect& area);
    css::color pixel(gfx::point point) { return paint().at(point); }

    // The mouse. A selector stands for the centre of that element. These answer whether the input was handled.

    bool move_mouse(gfx::point point, int key_state = 0);
    bool move_mouse(std::string_view selector) { return move_mouse(box_of(selector).center()); }
    bool mouse_down(gfx::point point, int button = ::view::mouse_button::main, int key_state = 0);
    bool mouse_up(gfx::point point, int button = ::view::mouse_button::main, int key_state = 0);
    bool turn_wheel(gfx::point point, int notches, int key_state = 0);
    void leave_with_mouse();
    void click(gfx::point point, int key_state = 0);
    void click(std::string_view selector, int key_state = 0) { click(box_of(selector).center(), key_state); }
    void double_click(gfx::point point);

    /// Presses the main button at the first point, moves through the others and releases it at the last. If a drag
    /// starts on the way, the rest of the moves feed its loop.
    void drag(const std::vector<gfx::point>& path, int key_state = 0);

    // The keyboard.

    void focus(std::string_view selector);

    /// Down and up of a virtual key; answers whether the down was handled.
    bool press(int key, int key_state = 0);

    /// One character message for each unit.
    void type(std::wstring_view text, int key_state = 0);

    // Time and events.

    /// Moves the view's clock on, and runs the timers and animation steps that fall due.
    void advance(unsigned milliseconds);

    /// The behaviour events that have bubbled up to the window since the last call.
    std::vector<dom::behavior_event> take_events();
    std::vector<behavior::event_code> take_event_codes();

private:
    bool mouse(::view::mouse_code code, int buttons, int key_state, gfx::point point);

    tool::handle<test_view> view_;
    int held_buttons_ = 0;
};

/// The first element below `root` that matches, or `root` for "html". Without one it throws.
dom::element& first_match(dom::element& root, std::string_view selector);

/// A PNG file of `size` pixels of one colour.
std::string plain_png(gfx::size size, css::color color);

/// The markup that `page::load_body` loads.
std::string document_with_body(std::string_view sheet, std::string_view body);

/// A tree in one line: `div#id.class[name=value]{...}`, with the children of a block separated by blanks, and those of
/// a text element standing in its text, which is in single quotes instead of braces.
std::string outline_of(dom::element& root);

} // namespace test
