// Tooltips, and the container at the end of a document that holds them and the menus that were loaded for it.

#include "view/popup/tooltip.h"
#include "platform/thread_slot.h"

#include "dom/simple_blocks.h"
#include "view/html/source_text.h"
#include "view/origin.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace view {
namespace {

/// From the mouse's point to a text tooltip, which clears the cursor.
constexpr gfx::point cursor_clearance{0, 24};

/// The thread's tooltip, counted by hand since a thread's variable can have no destructor here.
tool::thread_slot<dom::element*> current_tooltip;

/// Where the mouse rested when it was shown.
tool::thread_slot<gfx::point> tooltip_point;

void set_current_tooltip(dom::element* tooltip) {
    if (tooltip)
        tooltip->add_ref();
    if (dom::element* const previous = current_tooltip.exchange(tooltip))
        previous->release();
}

struct tooltip_request {
    tool::handle<dom::element> tooltip; ///< Null when a title id names nothing.
    bool shows_cut_off_text = false;
};

/// The tooltip shows what `source` gives, and counts as made by the markup that made it: it takes the keys, as a
/// popup that is shown without the focus, only where that markup may act for the element that has them.
tool::handle<dom::element> new_tooltip(document& owner, const dom::element& source) {
    const tool::handle<dom::element> tooltip = dom::create_element(html::tag::popup);
    tooltip->mark_markup_source(source.markup_source());
    owner.add_service_element(*tooltip);
    return tooltip;
}

/// The markup is that of `source`'s attributes, and keeps their origin.
tool::handle<dom::element> tooltip_of_markup(view& view, document& owner, const dom::element& source,
                                             std::string_view markup) {
    const tool::handle<dom::element> tooltip = new_tooltip(owner, source);
    view.set_element_html(*tooltip, markup, html_placement::content, {}, source.markup_source());
    return tooltip;
}

tool::handle<dom::element> tooltip_of_content(document& owner, dom::element& source) {
    const tool::handle<dom::element> tooltip = new_tooltip(owner, source);
    tooltip->copy_content_from(source);
    return tooltip;
}

bool cuts_text_off(view& view, dom::element& element) {
    const dom::style& style = element.computed_style(view);
    return style.overflow_x == css::overflow::hidden && style.white_space == css::white_space::nowrap &&
           element.control_type() != behavior::control_type::password &&
           element.size.width < element.content_extent(view).width();
}

/// The first element below `handling` with the id that the page of `naming` may see.
dom::element* find_seen_by_id(document& handling, dom::element& naming, std::wstring_view id) {
    const document* const page = naming.document();
    dom::element* found = nullptr;
    handling.visit([&](dom::element& node) {
        if (&node != &handling && node.id() == id && may_see(page->page_origin(), node))
            found = &node;
        return found != nullptr;
    });
    return found;
}

/// Nothing when the element has no tooltip of its own. A title id is looked up in the document whose mouse handling
/// asks, as each document on the way up asks in turn; a tooltip is made there too, unless that document's page may
/// not see the element, which then makes it in its own.
std::optional<tooltip_request> make_tooltip(view& view, document& handling, dom::element& element) {
    document* const own = element.document();
    if (!own)
        return {};
    document& owner = may_see(handling.page_origin(), element) ? handling : *own;
    if (const tool::ustring title = element.attributes.get(html::attr::title); !title.empty())
        return {{tooltip_of_markup(view, owner, element, html::escape_for_markup(title.to_utf8()))}};
    if (const tool::ustring markup = element.attributes.get(html::attr::tooltip); !markup.empty())
        return {{tooltip_of_markup(view, owner, element, markup.to_utf8())}};
    if (const tool::ustring id = element.attributes.get(html::attr::titleid); !id.empty())
        return {{find_seen_by_id(handling, element, id)}};
    if (cuts_text_off(view, element))
        return {{tooltip_of_content(owner, element), true}};
    return {};
}

void show_tooltip(view& view, const tooltip_request& request, dom::element& anchor, gfx::point point) {
    dom::element& tooltip = *request.tooltip;
    tooltip.set_attribute(html::attr::role, request.shows_cut_off_text ? L"overflow-tooltip" : L"tooltip");
    view.updates.flush(view);
    set_current_tooltip(&tooltip);
    tooltip_point = point;
    if (request.shows_cut_off_text) {
        const unsigned code = anchor.computed_style(view).is_rtl() ? placement::middle_right : placement::middle_left;
        view.show_popup(tooltip, anchor, code, popup_options::animate);
    } else {
        view.show_popup_at(tooltip, &anchor, point + cursor_clearance, popup_options::animate);
    }
}

/// Shows the tooltip of the nearest element that has one, from the target of the event up to the nearest popup.
bool show_tooltip_for(view& view, document& handling, const mouse_event& event) {
    for (tool::handle<dom::element> element = event.target; element && !element->has_state(dom::element_state::popup);
         element = element->parent) {
        if (const std::optional<tooltip_request> request = make_tooltip(view, handling, *element)) {
            hide_tooltip(view);
            if (request->tooltip)
                show_tooltip(view, *request, *element, event.document_position);
            return request->tooltip != nullptr;
        }
    }
    return false;
}

} // namespace

bool is_current_tooltip(const dom::element& element) {
    return &element == current_tooltip;
}

void release_tooltip() {
    set_current_tooltip(nullptr);
}

void hide_tooltip(view&) {
    const tool::handle<dom::element> tooltip = current_tooltip.get();
    release_tooltip();

    // It may be that of another window of the thread.
    if (const tool::handle<view> owner = tooltip ? tooltip->view() : nullptr) {
        const tool::critical_section_guard locked(owner->lock);
        owner->popup_hidden(*tooltip);
    }
}

dom::element* document::service_container(bool create) {
    for (int i = children.size() - 1; i >= 0; --i) {
        if (children[i] && children[i]->tag == html::tag::service)
            return children[i];
    }
    if (!create)
        return nullptr;
    const auto container = tool::make_handle<dom::service_element>(this);
    child_list_append(*container);
    return container;
}

void document::add_service_element(dom::element& element) {
    service_container(true)->child_list_append(element);
}

void document::show_tooltip_element(::view::view& view, dom::element& element) {
    hide_tooltip(view);
    add_service_element(element);
}

bool document::on_mouse(::view::view& view, mouse_event& event) {
    if (!event.handled() && current_tooltip && event.document_position != tooltip_point)
        hide_tooltip(view);
    if (event.is(mouse_code::idle) && event.buttons == 0 && show_tooltip_for(view, *this, event))
        return true;
    return block::on_mouse(view, event);
}

} // namespace view
