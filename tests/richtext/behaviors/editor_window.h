#pragma once

#include "richtext/behaviors/richtext_behavior.h"
#include "support/live_window.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/// What the tests of editors in live windows share. The editor is the element "#e".
namespace test::editor_window {

richtext::richtext_behavior& editor_of(dom::element& element);

std::string value_of(dom::element& element);
/// The value without its line breaks and indentation.
std::string markup_of(dom::element& element);

/// The markup of a table with the cells given, row by row.
std::string table_of(std::initializer_list<std::initializer_list<const char*>> rows);

/// A key that is pressed as one step of a route; `with` is held down around it.
struct stroke {
    int key;
    int with = 0;
};

void strike(live_window& window, const stroke& step);

/// The left button, held down from construction to destruction.
class held_button {
public:
    explicit held_button(live_window& window);
    held_button(const held_button&) = delete;
    held_button& operator=(const held_button&) = delete;
    ~held_button();

private:
    live_window& window_;
};

/// Drags with the main button from one point to another, by way of a third.
void drag(live_window& window, gfx::point from, gfx::point by, gfx::point to);

/// Strikes the keys in turn.
std::function<void(live_window&)> keys(std::vector<stroke> strokes);

/// The content of the editor's body, as its value gives it, without line breaks and indentation; the line ends of
/// preformatted text read as '\n'.
std::string content_of(live_window& window);

/// What a person does, and the content that it leaves.
struct step {
    const char* name;
    std::function<void(live_window&)> act;
    std::string content;
};

/// Takes the steps, reading the content back after each; then Ctrl+Z goes back through every content that they made,
/// one change at a time, to the first, and Ctrl+Y forward again to the last.
void expect_route(live_window& window, const std::vector<step>& steps);

/// A box of the editor's document, in the window's coordinates; empty, and a failure, where the path leads nowhere.
gfx::rect box_in_window(live_window& window, std::initializer_list<int> path);

} // namespace test::editor_window
