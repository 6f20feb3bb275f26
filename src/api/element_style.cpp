// The element functions for styles and geometry.

#include "api/element.h"

#include "api/acting_origin.h"
#include "api/guards.h"
#include "css/cascade/rule.h"
#include "css/properties/properties.h"
#include "dom/style_source_visitor.h"

namespace api {
namespace {

// Turns each source of an element's style into one record for the host's callback. The host must
// copy what it wants to keep, since the pointers in a record are only sure to hold during the
// callback.
class style_rule_reporter final : public dom::style_source_visitor {
public:
    style_rule_reporter(style_rule_callback callback, void* parameter) : callback_(callback), parameter_(parameter) {}

    void on_rule(const css::rule& rule) override {
        report({style_source::rule, rule.selector.source_url.c_str(), rule.selector.line, rule.selector.text.c_str()});
    }
    void on_style_attribute(std::wstring_view text) override {
        // A view need not end in a null, so the text is copied into a temporary string, which
        // lives until `report` has returned.
        report({style_source::style_attribute, "", no_line, tool::ustring(text).c_str()});
    }
    void on_runtime_style() override { report({style_source::run_time, "", no_line, L""}); }

private:
    static constexpr int no_line = -1;

    void report(const style_rule_record& record) const { callback_(&record, parameter_); }

    style_rule_callback callback_;
    void* parameter_;
};

/// Empty when the layer has no image.
gfx::rect image_box(view::view& view, dom::element& element, bool foreground) {
    // The handle keeps the style alive while one of its layers is measured.
    const dom::style_handle style = &element.computed_style(view);
    return element.image_layer_rect(view, foreground ? style->foreground_layer : style->background_layer)
        .value_or(gfx::rect());
}

gfx::rect box_of(view::view& view, dom::element& element, std::uint32_t area) {
    // The content box lies at the element's own origin and the padding, border and margin boxes
    // grow outward from it, so their left and top can be negative. An unknown area answers the
    // content box.
    const gfx::rect content(element.size);
    switch (area) {
    case location_area::padding_box: return dom::grown(content, element.padding);
    case location_area::border_box: return dom::grown(content, element.padding + element.border);
    case location_area::margin_box: return dom::grown(content, element.outer_edges());
    case location_area::background_image: return image_box(view, element, false);
    case location_area::foreground_image: return image_box(view, element, true);
    case location_area::client_area: return element.scrollbar_client_rect(view);
    default: return content;
    }
}

/// The nearest ancestor with a window of its own, or else the root.
dom::element& windowed_ancestor(dom::element& element) {
    // The search starts at the parent, so a window of the element's own does not count. A root
    // answers itself, which makes its offset from the window zero.
    dom::element* ancestor = element.parent ? element.parent : &element;
    while (!ancestor->own_window() && ancestor->parent)
        ancestor = ancestor->parent;
    return *ancestor;
}

/// The place in the document's content, which does not move when the document scrolls.
gfx::point position_in_content(dom::element& element) {
    dom::element* const document = element.document();
    const gfx::point shown = element.position_in_document();
    // The scroll position is added back: an element shown at 30 in a document scrolled by 200 lies
    // at 230 in the content. The document itself and popups are left as shown.
    return document && document != &element && !element.is_popup() ? shown + document->scroll_position() : shown;
}

gfx::point offset_from(dom::element& element, std::uint32_t origin) {
    switch (origin) {
    case location_origin::window: return position_in_content(element) - position_in_content(windowed_ancestor(element));
    case location_origin::document: return position_in_content(element);
    case location_origin::parent: return element.position;
    case location_origin::view: return element.position_in_view();
    // Without a known origin nothing is added, so the box stays relative to the element itself.
    default: return {};
    }
}

} // namespace

result element_get_style_attribute(element_handle element, const char* name, const wchar_t** out) {
    if (!out)
        return invalid_parameter;
    // Cleared beforehand, so that an element in a document answers null even when `read` does not
    // run.
    if (element && element->document())
        *out = nullptr;
    const auto read = [&](view::view& view) {
        // The text is kept in the view so that the pointer outlives this call. The next call for
        // the same view replaces it, so the host must copy it before then. An empty text is
        // answered as null.
        view.host_text = css::property_to_text(element->computed_style(view), name ? name : "");
        *out = view.host_text.empty() ? nullptr : view.host_text.c_str();
    };
    return with_document_view(element, read, ok);
}

result element_set_style_attribute(element_handle element, const char* name, const wchar_t* value) {
    return with_view(element, [&](view::view&) {
        if (!name) {
            // What was dropped may have sized the box.
            const bool had_declarations = element->inline_style() != nullptr;
            // Without a name the whole inline style goes. Whether there was one has to be asked
            // before this line, as afterwards the answer would be lost.
            element->set_inline_style(nullptr);
            element->request_update(had_declarations);
        } else if (value) {
            // Declared as the code that acts now, as when a script writes it; without such code, as the document's.
            element->set_style_text(name, value, acting_source(*element));
        } else {
            element->clear_style_property(name);
        }
    });
}

result element_enum_style_rules(element_handle element, style_rule_callback callback, void* parameter) {
    if (!callback)
        return invalid_parameter;
    return with_element(element, [&] {
        style_rule_reporter reporter(callback, parameter);
        element->enum_style_rules(reporter);
    });
}

result element_get_location(element_handle element, RECT* out, std::uint32_t flags) {
    if (!out)
        return invalid_parameter;
    return with_view(element, [&](view::view& view) {
        // `flags` carries two independent choices, each cut out by its own mask: which box to
        // measure, and from where. The box is relative to the element until the offset moves it to
        // the chosen origin.
        const gfx::rect box = box_of(view, *element, flags & location_area::mask);
        *out = gfx::to_win32(box + offset_from(*element, flags & location_origin::mask));
    });
}

} // namespace api
