// The element functions for states, values, attributes, text and markup.

#include "api/element.h"

#include "api/guards.h"
#include "api/temp_buffers.h"
#include "tool/narrow_url.h"
#include "tool/text_sink.h"
#include "view/actor.h"
#include "view/document.h"

#include <cwctype>

namespace api {
namespace {

using state_bits = dom::element_state;

/// Hosts change every bit but those that follow from the tree and from the text direction.
state_bits changeable(std::uint32_t bits) {
    // Bits outside `storable` and the two direction bits are dropped without an error, so a host
    // may pass back a whole word that it got from `element_get_state`.
    return state_bits{bits} & state_bits::storable & ~(state_bits::rtl | state_bits::ltr);
}

// A bit named in both masks is requested set first and cleared last. An empty mask makes no
// request at all.
void change_state(dom::element& element, state_bits set, state_bits clear, view::view* view) {
    if (any(set))
        element.request_set_state(set, view);
    if (any(clear))
        element.request_clear_state(clear, view);
}

/// What `write(sink)` writes, as UTF-8.
template <typename Writer>
tool::string utf8_from(Writer write) {
    tool::byte_array bytes;
    tool::utf8_sink sink(bytes);
    write(sink);
    return tool::as_text(bytes);
}

/// Records the caller, the host or code that acts, as the writer of the attribute, so that the value is the caller's.
void mark_caller_written(dom::element& element, html::attr atom) {
    if (element.document())
        element.mark_written(atom, acting_source(element));
}

} // namespace

// ---- State and value ----

result element_get_state(element_handle element, std::uint32_t* out) {
    return get_from(element, out, [&] { return static_cast<std::uint32_t>(element->get_state()); });
}

result element_set_state(element_handle element, std::uint32_t set, std::uint32_t clear, bool update) {
    // The view is passed on only when the caller asks for an update and the element has one.
    // Otherwise the change is requested with a null view.
    if (element && update && element->view())
        return with_view(element,
                         [&](view::view& view) { change_state(*element, changeable(set), changeable(clear), &view); });
    return with_element(element, [&] { change_state(*element, changeable(set), changeable(clear), nullptr); });
}

result element_is_visible(element_handle element, bool* out) {
    return get_from(element, out, [&] { return element->is_chain_visible(); });
}

result element_is_enabled(element_handle element, bool* out) {
    return get_from(element, out, [&] { return !any(element->get_state(true) & state_bits::disabled); });
}

result element_get_control_type(element_handle element, int* out) {
    return get_from(element, out, [&] { return static_cast<int>(element->control_type()); });
}

result element_get_value(element_handle element, tool::value* out) {
    if (!out)
        return invalid_parameter;
    // Asked before the value is read, so `out` stays untouched when the element holds a document
    // that the caller does not reach.
    if (element && holds_unreachable_document(*element))
        return invalid_handle;
    return with_element(element, [&] { return ok_if(element->get_value(*out)); });
}

result element_set_value(element_handle element, const tool::value* value) {
    return value ? with_element(element, [&] { return ok_if(element->set_value(*value)); }) : invalid_parameter;
}

// ---- Attributes ----

result element_get_attribute_count(element_handle element, int* out) {
    return get_from(element, out, [&] { return element->attributes.size(); });
}

result element_get_nth_attribute(element_handle element, int index, const char** name, const wchar_t** value) {
    if (!name && !value)
        return invalid_parameter;
    return with_element(element, [&] {
        if (index < 0 || index >= element->attributes.size())
            return invalid_parameter;
        const dom::attribute_pair& attribute = element->attributes[index];
        if (name)
            *name = html::attribute_name(attribute.atom).data();
        // The text is not copied: the pointer leads into the element's own attribute and must not
        // be used after that attribute changes or goes.
        if (value)
            *value = attribute.text.c_str();
        return ok;
    });
}

result element_get_attribute_by_name(element_handle element, const char* name, const wchar_t** out) {
    if (!name)
        return invalid_parameter;
    return get_from(element, out, [&] {
        // A name without an atom and an attribute that the element lacks both answer null, so the
        // caller cannot tell them apart.
        const html::attr atom = html::find_attribute_atom(name);
        const tool::ustring* const text = atom == html::attr::unknown ? nullptr : element->attributes.find(atom);
        return text ? text->c_str() : nullptr;
    });
}

result element_set_attribute_by_name(element_handle element, const char* name, const wchar_t* value) {
    if (!name)
        return invalid_parameter;
    return with_element(element, [&] {
        // What the value names is asked for as the origin of the caller, as when a script writes it.
        const html::attr atom = html::attribute_atom(name);
        // The mark is made before the change, so it is in place while `set_attribute` runs. A null
        // value removes the attribute, and that too is recorded as the caller's.
        mark_caller_written(*element, atom);
        if (value)
            element->set_attribute(atom, value);
        else
            element->remove_attribute(atom);
    });
}

result element_clear_attributes(element_handle element) {
    return with_element(element, [&] {
        // The marks need the atoms, so this loop has to run before the list is emptied.
        for (int i = 0; i < element->attributes.size(); ++i)
            mark_caller_written(*element, element->attributes[i].atom);
        element->clear_attributes();
    });
}

// ---- Text and markup ----

result element_get_text_units(element_handle element, wchar_t* buffer, int* count) {
    // `count` works both ways. Without a buffer it only receives the full length. With one it
    // first gives the room in `wchar_t` units, then receives the number copied: for a text of 10
    // units and a count of 4, 4 units are copied and 4 is answered. A negative count copies none.
    return get_from(element, count, [&] {
        std::wstring_view units = element->text();
        if (buffer) {
            units = units.substr(0, static_cast<std::size_t>(std::max(*count, 0)));
            // No terminator is added, and placeholders come out as null characters within the
            // text, so the host must go by the count and not look for the first null.
            std::ranges::replace_copy_if(units, buffer, dom::is_placeholder, L'\0');
        }
        return static_cast<int>(units.size());
    });
}

result element_get_html(element_handle element, const char** out, bool outer) {
    return get_content_from(element, out, [&] {
        const tool::string markup = utf8_from([&](tool::text_sink& sink) { element->write_markup(sink, outer); });
        // `markup` ends with this lambda, so the pointer handed out has to lead into the temporary
        // buffer.
        return (next_temp_buffer() = markup).c_str();
    });
}

result element_get_text_utf8(element_handle element, const char** out) {
    return get_content_from(element, out, [&] {
        const tool::string text = utf8_from([&](tool::text_sink& sink) { element->write_text(sink); });

        // Only ASCII: in some locales `isspace` also takes a byte of a longer sequence.
        const std::size_t kept = text.view().find_last_not_of(" \t\n\v\f\r") + 1;
        // Leading blanks stay. For "ab \n" the last other character is at index 1, so 2 bytes are
        // kept. In a blank or empty text none is found, and `npos + 1` wraps to 0, which answers
        // an empty string.
        return (next_temp_buffer() = text.view().substr(0, kept)).c_str();
    });
}

result element_get_inner_text(element_handle element, const wchar_t** out) {
    return get_content_from(element, out, [&] {
        tool::ustring_sink sink;
        element->write_text(sink);
        std::wstring_view text = sink.text();
        // `std::iswspace` follows the locale and can take blanks beyond ASCII, so this may trim
        // more than `element_get_text_utf8` does. `text` is a view of the sink, which must live
        // until the copy is made.
        while (!text.empty() && std::iswspace(text.back()))
            text.remove_suffix(1);
        return (next_temp_wbuffer() = text).c_str();
    });
}

result element_set_text_utf8(element_handle element, const char* text, std::uint32_t size) {
    if (!text)
        return invalid_parameter;
    // `size` counts bytes, and the text needs no terminator. A size of 0 sets an empty text, while
    // a null pointer is refused even then.
    return with_element(element, [&] { element->set_text(tool::ustring::from_utf8(tool::range(text, size))); });
}

result element_set_text(element_handle element, const wchar_t* text, std::uint32_t length) {
    return text ? with_element(element, [&] { element->set_text({text, length}); }) : invalid_parameter;
}

result element_set_html(element_handle element, const char* html, std::uint32_t size, html_position position) {
    return element_set_html_from(element, html, size, position, nullptr);
}

result element_get_markup_source(element_handle element, const char** out) {
    return get_content_from(element, out, [&] {
        // The least of them all, so that markup of two servers answers as of neither, in whichever order they lie.
        tool::string found;
        element->visit([&](dom::element& inner) {
            found = view::least_source(found.view(), inner.markup_source().view());
            // True ends the walk early: after the mixed source no further element can change the
            // answer.
            return found.view() == view::mixed_source;
        });
        return (next_temp_buffer() = found).c_str();
    });
}

result element_set_html_from(element_handle element, const char* html, std::uint32_t size, html_position position,
                             const char* source) {
    if (!html || size == 0)
        return invalid_parameter;
    return with_document_view(element, [&](view::view& view) {
        // The range check comes first, so no position past `after` reaches the cast. The cast
        // relies on both enumerations giving their places the same numbers.
        return ok_if(position <= html_position::after &&
                     view.set_element_html(*element, {html, size}, static_cast<view::html_placement>(position), {},
                                           view::least_source(source ? std::string_view(source) : std::string_view(),
                                                              acting_source(*element).view())
                                               .view()));
    });
}

result element_combine_url(element_handle element, wchar_t* buffer, std::uint32_t capacity) {
    if (!buffer || capacity == 0)
        return invalid_parameter;
    return with_element(element, [&] {
        const view::document* const document = element->document();
        if (!document)
            return passive_handle;
        // The buffer is input and output at once. Reading stops at `capacity`, so a full buffer
        // without a terminator is accepted, and the result is built apart before the buffer is
        // overwritten.
        const tool::string relative = tool::narrow_url({buffer, wcsnlen(buffer, capacity)});
        const tool::ustring combined = tool::wide_url(net::combine_url(document->location.text, relative));
        // At most `capacity - 1` units are copied, which leaves room for the terminator. With a
        // capacity of 8, a URL of 20 units is cut to 7 and the call still answers `ok`.
        buffer[combined.view().copy(buffer, capacity - 1)] = L'\0';
        return ok;
    });
}

} // namespace api
