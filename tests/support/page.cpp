/*
 * Runs documents in a view without a window and turns the outcome into values that a test can
 * compare. Element queries flush the view first and then search from the root, so they see
 * finished layout. Mouse input passes through one private method that flushes before and after it,
 * while the page itself remembers which buttons are held. Painting goes into a bitmap that
 * `picture` reads pixel by pixel. The free functions for matching, markup and outlines need no
 * page, and the live window uses some of them too.
 */
#include "support/page.h"

#include "css/properties/properties.h"
#include "gfx/bitmap_graphics.h"
#include "gfx/codecs/codecs.h"
#include "support/engine.h"
#include "tool/text_sink.h"
#include "view/element_search.h"

#include <fstream>
#include <stdexcept>

namespace test {
namespace {

using ::view::key_code;
using ::view::mouse_code;

constexpr css::color white = css::rgb(255, 255, 255);

std::string to_utf8(std::wstring_view text) {
    return std::string(tool::ustring(text).to_utf8().view());
}

template <typename Action>
void for_each_pixel(const gfx::bitmap& pixels, Action action) {
    for (int y = 0; y < pixels.size().height; ++y) {
        for (int x = 0; x < pixels.size().width; ++x)
            action(gfx::point{x, y});
    }
}

// The class value is not split, so "b c" gives ".b c". Another attribute x gives "[x=1]" with the
// value 1, and "[x]" with an empty one.
std::string outline_of_attribute(const dom::attribute_pair& attribute) {
    const std::string text = to_utf8(attribute.text);
    switch (attribute.atom) {
    case html::attr::id: return "#" + text;
    case html::attr::class_: return "." + text;
    default: return "[" + std::string(html::attribute_name(attribute.atom)) + (text.empty() ? "" : "=") + text + "]";
    }
}

// Each child is represented in the holder's text by one placeholder character, in the order of the
// children. The text up to a placeholder is copied, the child's outline takes the placeholder's
// position in angle brackets, and the search goes on behind it. With an image between "a" and "b"
// this gives "a<img>b". The text must hold a placeholder for each child.
std::string outline_of_text(dom::element& holder) {
    std::string outline;
    std::wstring_view rest = holder.text();
    for (const auto& child : holder.children) {
        const std::size_t mark = rest.find(dom::placeholder);
        outline += to_utf8(rest.substr(0, mark)) + "<" + outline_of(*child) + ">";
        rest.remove_prefix(mark + 1);
    }
    return outline + to_utf8(rest);
}

dom::element_list all_matches(dom::element& root, std::string_view selector) {
    // Only the exact word takes this way; "html body" goes through the search like other
    // selectors.
    if (selector == "html")
        return {&root};
    dom::element_list matches;
    const auto collect = [&](dom::element& match) {
        matches.push(&match);
        // False keeps the search going after a match, so that the list gets them all.
        return false;
    };
    ::view::visit_matches(root, tool::ustring::from_utf8(selector), collect, true);
    return matches;
}

} // namespace

// The list ends with this call, so the returned reference relies on the tree to keep the element
// alive. Don't use it after the test has removed the element or loaded another document.
dom::element& first_match(dom::element& root, std::string_view selector) {
    const dom::element_list matches = all_matches(root, selector);
    if (matches.empty())
        throw std::invalid_argument("no element matches " + std::string(selector));
    return *matches.front();
}

std::string document_with_body(std::string_view sheet, std::string_view body) {
    // The byte-order mark makes the text UTF-8.
    return "\xEF\xBB\xBF<html><head><style>body { margin: 0; padding: 0; }\n" + std::string(sheet) +
           "</style></head><body>" + std::string(body) + "</body></html>";
}

css::color picture::at(gfx::point point) const {
    if (!pixels_->bounds().contains(point))
        throw std::out_of_range("a pixel outside the picture");
    // The bytes of a pixel are in the order blue, green, red, so 0, 128, 255 reads as rgb(255,
    // 128, 0). A fourth byte, if there is one, is ignored.
    const std::uint8_t* pixel = pixels_->row(point.y) + point.x * pixels_->bytes_per_pixel();
    return css::rgb(pixel[2], pixel[1], pixel[0]);
}

// Grows an empty rectangle by a square of one pixel for each match. Matches at (2, 3) and (5, 4)
// give the origin (2, 3) and a size of 4 by 2, since right and bottom lie one past the last pixel.
gfx::rect picture::bounds_of(css::color color) const {
    gfx::rect bounds;
    for_each_pixel(*pixels_, [&](gfx::point point) {
        if (at(point) == color)
            bounds |= gfx::rect(point, {1, 1});
    });
    return bounds;
}

int picture::count_of(css::color color) const {
    int count = 0;
    for_each_pixel(*pixels_, [&](gfx::point point) { count += at(point) == color; });
    return count;
}

bool picture::save(const std::string& path) const {
    const gfx::byte_buffer bytes = gfx::encode_image(*pixels_, gfx::image_type::png);
    std::ofstream file(path, std::ios::binary);
    return !bytes.empty() && (file << tool::as_text(bytes));
}

bool operator==(const picture& a, const picture& b) {
    bool same = a.pixels_->size() == b.pixels_->size();
    // With different sizes `same` is false from the start, and the short circuit then keeps `at`
    // from being called with points outside the smaller picture, where it would throw.
    for_each_pixel(*a.pixels_, [&](gfx::point point) { same = same && a.at(point) == b.at(point); });
    return same;
}

page::page(gfx::size size) : view_(tool::make_handle<test_view>()) {
    start_engine();
    view_->set_size(size);
}

page::page(std::string_view html, gfx::size size) : page(size) {
    load(html);
}

page::page(std::string_view sheet, std::string_view body, gfx::size size) : page(size) {
    load_body(sheet, body);
}

page::~page() {
    view_->close();
}

// The key is the absolute URL. Relative ones are resolved against `default_url` even if the page
// was loaded from elsewhere, so such a page needs its full URLs here.
void page::serve(std::string_view url, std::string_view bytes) {
    view_->resources[net::combine_url(default_url, url).c_str()] = bytes;
}

bool page::load(std::string_view html, std::string_view url) {
    return view_->load_buffer(tool::as_bytes(html), url);
}

bool page::load_body(std::string_view sheet, std::string_view body) {
    return load(document_with_body(sheet, body));
}

void page::resize(gfx::size size) {
    view_->set_size(size);
}

void page::flush() {
    view_->flush();
}

dom::element_list page::all(std::string_view selector) {
    flush();
    return all_matches(document(), selector);
}

dom::element* page::find(std::string_view selector) {
    const dom::element_list matches = all(selector);
    return matches.empty() ? nullptr : matches.front().get();
}

dom::element& page::operator[](std::string_view selector) {
    flush();
    return first_match(document(), selector);
}

gfx::rect page::box_of(std::string_view selector) {
    return (*this)[selector].border_box_in_view();
}

gfx::rect page::content_box_of(std::string_view selector) {
    return (*this)[selector].content_box_in_view();
}

// Gives an empty list when nothing matches, where `box_of` throws. `corners_of` and `sizes_of` are
// built from it, so the same index means the same element in all three.
std::vector<gfx::rect> page::boxes_of(std::string_view selector) {
    std::vector<gfx::rect> boxes;
    for (const auto& element : all(selector))
        boxes.push_back(element->border_box_in_view());
    return boxes;
}

std::vector<gfx::point> page::corners_of(std::string_view selector) {
    std::vector<gfx::point> corners;
    for (const gfx::rect& box : boxes_of(selector))
        corners.push_back(box.origin());
    return corners;
}

std::vector<gfx::size> page::sizes_of(std::string_view selector) {
    std::vector<gfx::size> sizes;
    for (const gfx::rect& box : boxes_of(selector))
        sizes.push_back(box.size());
    return sizes;
}

const dom::style& page::style_of(std::string_view selector) {
    return (*this)[selector].computed_style();
}

std::string page::property_of(std::string_view selector, std::string_view name) {
    return to_utf8(css::property_to_text(style_of(selector), name));
}

std::string page::text_of(std::string_view selector) {
    return to_utf8((*this)[selector].inner_text());
}

std::string page::html_of(std::string_view selector, bool outer) {
    tool::byte_array bytes;
    tool::utf8_sink sink(bytes);
    (*this)[selector].write_markup(sink, outer);
    return std::string(tool::as_text(bytes));
}

tool::value page::value_of(std::string_view selector) {
    tool::value value;
    (*this)[selector].get_value(value);
    return value;
}

// A full picture is a repaint of its whole area, so a test can compare a partly repainted picture
// with a fresh one and find pixels that were not invalidated.
picture page::paint() {
    picture whole(tool::make_handle<gfx::dib_bitmap>(view_->size()));
    repaint(whole, whole.bitmap().bounds());
    return whole;
}

void page::repaint(picture& target, const gfx::rect& area) {
    flush();
    gfx::bitmap_graphics surface(target.bitmap());
    // The clip keeps pixels outside `area` as they were, even where an element that is painted
    // reaches beyond it.
    const gfx::scoped_clip clip(surface, area);
    surface.fill_rect(area, white);
    view_->paint(surface, area);
    GdiFlush();
}

// The first flush lets the input meet the current layout, and the second delivers what it has
// posted. For the wheel, `buttons` carries the notches.
bool page::mouse(mouse_code code, int buttons, int key_state, gfx::point point) {
    flush();
    const bool handled = view_->mouse_input(code, buttons, key_state, point);
    flush();
    return handled;
}

bool page::move_mouse(gfx::point point, int key_state) {
    return mouse(mouse_code::move, held_buttons_, key_state, point);
}

bool page::mouse_down(gfx::point point, int button, int key_state) {
    // A real pointer arrives before it presses, so a move is sent first unless the mouse is
    // already there. It goes out before the button is added to the held ones, so it is not a move
    // with this button down.
    if (!view_->last_mouse().in_window || view_->last_mouse().point != point)
        move_mouse(point, key_state);
    held_buttons_ |= button;
    return mouse(mouse_code::down, button, key_state, point);
}

// No move is sent, even if `point` differs from the last position. The button is cleared first, so
// later moves no longer report it.
bool page::mouse_up(gfx::point point, int button, int key_state) {
    held_buttons_ &= ~button;
    return mouse(mouse_code::up, button, key_state, point);
}

bool page::turn_wheel(gfx::point point, int notches, int key_state) {
    return mouse(mouse_code::wheel, notches, key_state, point);
}

void page::leave_with_mouse() {
    mouse(mouse_code::leave, held_buttons_, 0, view_->last_mouse().point);
}

void page::click(gfx::point point, int key_state) {
    mouse_down(point, ::view::mouse_button::main, key_state);
    mouse_up(point, ::view::mouse_button::main, key_state);
}

// Windows reports the second press of a double click as a double click in place of a down, so the
// order is down, up, double click, up.
void page::double_click(gfx::point point) {
    click(point);
    mouse(mouse_code::double_click, ::view::mouse_button::main, 0, point);
    mouse_up(point);
}

// The path needs at least one point. For three points the inputs are a press at the first, moves
// to the second and third, and a release at the third; the next call of `next_input` sends nothing
// and answers false.
void page::drag(const std::vector<gfx::point>& path, int key_state) {
    std::size_t step = 1;
    const auto next_input = [&] {
        // The step is counted before the input is sent, because a move can start a drag whose loop
        // calls this function again from within. That inner call must go on with the next point
        // and not repeat this one.
        const std::size_t current = step++;
        if (current < path.size())
            move_mouse(path[current], key_state);
        else if (current == path.size())
            mouse_up(path.back(), ::view::mouse_button::main, key_state);
        return current <= path.size();
    };
    // Set before the press, so a drag that starts at any moment finds it. The drag's loop and the
    // loop below share `step`, so each input is sent once, whichever of them asks.
    view_->next_drag_input = next_input;
    mouse_down(path.front(), ::view::mouse_button::main, key_state);
    while (next_input()) {
    }
    // The function refers to locals of this call and must not outlive it.
    view_->next_drag_input = nullptr;
}

void page::focus(std::string_view selector) {
    view_->set_focus(&(*this)[selector]);
    flush();
}

// Sends no character message, so text has to go in through `type`, which in turn sends no key down
// or up.
bool page::press(int key, int key_state) {
    flush();
    const bool handled = view_->key_input(key_code::down, key, key_state);
    flush();
    view_->key_input(key_code::up, key, key_state);
    flush();
    return handled;
}

void page::type(std::wstring_view text, int key_state) {
    for (const wchar_t unit : text) {
        view_->key_input(key_code::character, unit, key_state);
        flush();
    }
}

void page::advance(unsigned milliseconds) {
    // Finishes pending work at the old time, before the clock moves. What the timers leave stale
    // is brought up to date by the next query.
    flush();
    view_->advance(milliseconds);
}

std::vector<dom::behavior_event> page::take_events() {
    // Events that are still posted are delivered first, so they count as part of this batch.
    flush();
    return std::exchange(view_->events, {});
}

// Empties the same list as `take_events`, so a batch can be read as events or as codes, but not as
// both.
std::vector<behavior::event_code> page::take_event_codes() {
    std::vector<behavior::event_code> codes;
    for (const dom::behavior_event& event : take_events())
        codes.push_back(event.code());
    return codes;
}

// Calls itself for the children, either directly or through `outline_of_text`. A block a with two
// paragraphs gives "div#a{p'x' p'y'}". Text that an element holds without being a text block is
// quoted before the braces, and null children are skipped.
std::string outline_of(dom::element& root) {
    std::string outline(html::tag_name(root.tag));
    for (const dom::attribute_pair& attribute : root.attributes)
        outline += outline_of_attribute(attribute);
    if (root.is_text_block())
        return outline + "'" + outline_of_text(root) + "'";
    if (!root.text().empty())
        outline += "'" + to_utf8(root.text()) + "'";

    std::string children;
    for (const auto& child : root.children) {
        if (child)
            children += (children.empty() ? "" : " ") + outline_of(*child);
    }
    return children.empty() ? outline : outline + "{" + children + "}";
}

std::string plain_png(gfx::size size, css::color color) {
    const auto pixels = tool::make_handle<gfx::dib_bitmap>(size);
    {
        // The surface lives in its own block, so that it has let go of the bitmap before the
        // pixels are encoded.
        gfx::bitmap_graphics surface(*pixels);
        surface.fill_rect(gfx::rect({0, 0}, size), color);
        GdiFlush();
    }
    return std::string(tool::as_text(gfx::encode_image(*pixels, gfx::image_type::png)));
}

} // namespace test
