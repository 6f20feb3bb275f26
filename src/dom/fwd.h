#pragma once

// The classes of the core, for headers that only mention them.

namespace tool {
class text_sink;
class value;
} // namespace tool

namespace tool::eval {
class program;
}

namespace gfx {
class font;
class graphics;
class image;
} // namespace gfx

namespace dom {
class block;
class element;
class float_context;
class style;
class style_source_visitor;
class text_block;
struct behavior_event;
struct bookmark;
struct image_layer;
struct scroll_info;
} // namespace dom

namespace view {
class actor;
class animation;
class data_request;
class document;
class origin;
class view;
struct command_event;
struct event_record;
struct focus_event;
struct key_event;
struct mouse_event;
struct scroll_event;
} // namespace view

namespace behavior {
class event_handler;
struct method_call;
} // namespace behavior
