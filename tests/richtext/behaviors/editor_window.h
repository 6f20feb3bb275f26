#pragma once

#include "richtext/behaviors/richtext_behavior.h"
#include "support/live_window.h"

#include <initializer_list>
#include <string>

/// What the tests of editors in live windows share. The editor is the element "#e".
namespace test::editor_window {

richtext::richtext_behavior& editor_of(dom::element& element);

std::string value_of(dom::element& element);
/// The value without its line breaks and indentation.
std::string markup_of(dom::element& element);

/// A key that is pressed as one step of a route; `with` is held down around it.
struct stroke {
    int key;
    int with = 0;
};

void strike(live_window& window, const stroke& step);

/// A box of the editor's document, in the window's coordinates; empty, and a failure, where the path leads nowhere.
gfx::rect box_in_window(live_window& window, std::initializer_list<int> path);

} // namespace test::editor_window
