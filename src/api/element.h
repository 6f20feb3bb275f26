#pragma once

// The element functions of the flat interface.
//
// Texts handed out are never freed by the caller. Those marked "ring" live in one of 16 process-wide buffers and last
// until 16 more texts of the same width have been handed out.

#include "api/methods.h"
#include "api/types.h"

namespace api {

// References.

result element_use(element_handle element);
/// Refuses, with `operation_failed`, to drop the last reference of an element that still has a parent.
result element_unuse(element_handle element);

// Place in the tree.

/// Stores null for a root or a detached element.
result element_get_parent(element_handle element, element_handle* out);
result element_get_index(element_handle element, int* out);
result element_get_child_count(element_handle element, int* out);
result element_get_nth_child(element_handle element, int index, element_handle* out);
result element_get_tag(element_handle element, const char** out);
result element_get_uid(element_handle element, std::uint32_t* out);
/// The element's own child window, its nearest ancestor's or the view's; with `root`, always the view's.
result element_get_hwnd(element_handle element, HWND* out, bool root);

// Changing the tree.

/// Hands over one reference on a new, detached element. `text` may be null.
result element_create(const char* tag, const wchar_t* text, element_handle* out);
/// Hands over one reference on a detached deep copy.
result element_clone(element_handle element, element_handle* out);
result element_insert(element_handle parent, element_handle child, int index);
result element_detach(element_handle element);
result element_delete(element_handle element);
result element_swap(element_handle element, element_handle other);

/// Negative when `a` goes before `b`.
using element_comparator = int (*)(element_handle a, element_handle b, void* parameter);
/// Sorts the children in [first, end), each bound clamped to the child count. Not stable.
result element_sort_children(element_handle element, std::uint32_t first, std::uint32_t end,
                             element_comparator comparator, void* parameter);

// State and value.

/// The `element_state` bits, without the disabled and read-only bits of ancestors.
result element_get_state(element_handle element, std::uint32_t* out);
result element_set_state(element_handle element, std::uint32_t set, std::uint32_t clear, bool update);
result element_is_visible(element_handle element, bool* out);
result element_is_enabled(element_handle element, bool* out);
/// The number of the `behavior::control_type`.
result element_get_control_type(element_handle element, int* out);
result element_get_value(element_handle element, tool::value* out);
result element_set_value(element_handle element, const tool::value* value);

// Attributes. A text is valid until its attribute changes.

result element_get_attribute_count(element_handle element, int* out);
/// One of the out pointers may be null.
result element_get_nth_attribute(element_handle element, int index, const char** name, const wchar_t** value);
/// Stores null, and answers `ok`, when the attribute is absent.
result element_get_attribute_by_name(element_handle element, const char* name, const wchar_t** out);
/// A null value removes the attribute.
result element_set_attribute_by_name(element_handle element, const char* name, const wchar_t* value);
/// Does not restyle.
result element_clear_attributes(element_handle element);

// Text and markup.

/// Copies up to `count` of the element's own units, placeholders as 0; a null buffer asks for their number.
result element_get_text_units(element_handle element, wchar_t* buffer, int* count);
/// UTF-8 markup; ring.
result element_get_html(element_handle element, const char** out, bool outer);
/// Plain text without trailing white space; ring.
result element_get_text_utf8(element_handle element, const char** out);
/// Plain text without trailing white space; ring.
result element_get_inner_text(element_handle element, const wchar_t** out);
result element_set_text_utf8(element_handle element, const char* text, std::uint32_t size);
result element_set_text(element_handle element, const wchar_t* text, std::uint32_t length);

enum class html_position : std::uint32_t {
    replace_content = 0,
    prepend = 1,
    append = 2,
    replace_element = 3,
    before = 4,
    after = 5,
};
/// Parses UTF-8 markup.
result element_set_html(element_handle element, const char* html, std::uint32_t size, html_position position);
/// The URL of markup of another origin than the element's document that made the element or something in it
/// (`dom::element::markup_source`); where several of other origins did, the least of them (`view::least_source`);
/// empty when the document's own made all of it. Ring.
result element_get_markup_source(element_handle element, const char** out);
/// As `element_set_html`, for markup read from where `source` says (`element_get_markup_source`): its elements, and
/// what they name, keep that origin. An empty or null source is the document's own.
result element_set_html_from(element_handle element, const char* html, std::uint32_t size, html_position position,
                             const char* source);

/// Resolves the URL in `buffer` against the document's, in place, cut to `capacity` - 1 characters.
result element_combine_url(element_handle element, wchar_t* buffer, std::uint32_t capacity);

// Style and geometry.

/// A computed property as CSS text, or null when that is empty; valid until the next such call on the same view.
result element_get_style_attribute(element_handle element, const char* name, const wchar_t** out);
/// Edits the run-time style: a null value removes the property, a null name all of them.
result element_set_style_attribute(element_handle element, const char* name, const wchar_t* value);

struct style_rule_record {
    std::uint32_t kind;  ///< A `style_source`.
    const char* source;  ///< The URL of a rule's sheet; else empty.
    int line;            ///< The line of a rule; else -1.
    const wchar_t* text; ///< A rule's selector, or the "style" attribute; else empty.
};
using style_rule_callback = void (*)(const style_rule_record* record, void* parameter);
result element_enum_style_rules(element_handle element, style_rule_callback callback, void* parameter);

/// `flags` combines a `location_area` and a `location_origin`. Right and bottom are exclusive.
result element_get_location(element_handle element, RECT* out, std::uint32_t flags);

// Searches.

/// True stops the search.
using element_callback = bool (*)(element_handle element, void* parameter);

/// Offers the matching descendants in document order, without entering frames. ":root" matches `root`.
result element_select(element_handle root, const char* selector, element_callback callback, void* parameter);
/// Offers, as `element_select` does, the descendants that have an access key ("accesskey" or "accesskey-alt") or keep
/// one in force for the user's keys (`element_get_input_attribute`), and perhaps some that had one; the cost goes by
/// how many such elements there are, not by the size of the document.
result element_select_access_keys(element_handle root, element_callback callback, void* parameter);
/// The elements below `root` that match `selector`, together with those that keep a setting for the user's input in
/// force that their attributes may no longer show (`dom::element::holding_inputs_below`), each once in document order.
result element_select_holding_inputs(element_handle root, const char* selector, element_callback callback,
                                     void* parameter);
/// Offers, as `element_select` does, the descendants that are "iframe" elements, at a cost that goes by their number.
result element_select_frames(element_handle root, element_callback callback, void* parameter);
/// Offers `root` and its descendants, frames included, that have one of the comma-separated `tags` and an attribute
/// that fits the wildcard patterns `name` and `value`. Each of the three may be null for "any".
result element_select_by_attribute(element_handle root, const char* tags, const char* name, const wchar_t* value,
                                   element_callback callback, void* parameter);
/// The element or its nearest matching ancestor among `depth` elements (0: all); stores null when none matches.
result element_select_parent(element_handle element, const char* selector, std::uint32_t depth, element_handle* out);

// Events and requests.

/// Routes a behaviour event whose source is `element`. `heir` and `handled` may be null.
result element_send_event(element_handle element, std::uint32_t command, element_handle heir, std::uint32_t reason,
                          bool* handled);
result element_post_event(element_handle element, std::uint32_t command, element_handle heir, std::uint32_t reason);
/// Answers `not_handled` when no behaviour takes the block.
result element_call_behavior_method(element_handle element, method_params* params);
/// The value of the attribute `name` of `element` that sends the user's input there from `from` (null for the element
/// that has the keys), as it is in force for that (`dom::element::input_attribute`): where what gave it, the markup or
/// code that may act for the element, may move the focus so (`view::view::may_send_input`). Null where none may.
result element_get_input_attribute(element_handle element, const char* name, element_handle from, const wchar_t** out);

/// The bytes arrive as a data event of `element`. `type` is a `data_type`; `initiator` may be null.
result element_request_data(element_handle element, const wchar_t* url, std::uint32_t type, element_handle initiator);
/// The same for a URL that the host chose, which may name a file even when the document came from a server.
result element_request_host_data(element_handle element, const wchar_t* url, std::uint32_t type,
                                 element_handle initiator);
/// The same for the URL that the element's style setting `name` (with its dash, as "-region") holds, which is asked for
/// as named by the sheet or markup that declared it: a setting that a served sheet declares names no local file, also
/// for a behaviour that a local sheet names. Nothing is asked for when the setting is empty.
result element_request_setting_data(element_handle element, const char* name, std::uint32_t type,
                                    element_handle initiator);

enum class http_method : std::uint32_t { get = 0, post = 1 };
struct request_parameter {
    const wchar_t* name;
    const wchar_t* value;
};
/// `asker`, for a document that a behaviour wants shown for its element's page, is that element: the document then
/// goes only where the page may load one, as a link's does.
result element_request_http(element_handle element, const wchar_t* url, std::uint32_t type, http_method method,
                            const request_parameter* parameters, std::uint32_t count, element_handle asker = nullptr);
/// Shows the HTML as a document for the page of `asker`: as the window's document when that page may load one there,
/// else in the frame that shows the page. `ok` when the window shows it, `not_handled` when it went elsewhere.
result element_show_document(element_handle asker, const BYTE* bytes, std::uint32_t size, const wchar_t* base_url);

// Scrolling, updates, popups, capture and timers.

result element_get_scroll_info(element_handle element, POINT* position, RECT* client_box, SIZE* content);
result element_set_scroll_pos(element_handle element, POINT position, bool smooth);
/// `flags` are `scroll_flag` bits.
result element_scroll_into_view(element_handle element, std::uint32_t flags);
result element_update(element_handle element, bool remeasure);
/// `flags` are `update_flag` bits.
result element_update_ex(element_handle element, std::uint32_t flags);
/// `placement` is a `popup_placement`.
result element_show_popup(element_handle element, element_handle anchor, std::uint32_t placement);
/// `point` is in the coordinates of the view's window.
result element_show_popup_at(element_handle element, POINT point, bool animate);
/// Closes the popup that contains the element.
result element_hide_popup(element_handle element);
/// The caller ends the capture with ReleaseCapture.
result element_capture_mouse(element_handle element);
/// Starts the element's timer anew; 0 stops it.
result element_set_timer(element_handle element, std::uint32_t milliseconds);

} // namespace api
