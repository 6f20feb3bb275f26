/*
 * Searches element trees for items, posts the events that user actions cause, and copies an item's
 * content into a caption. collect_items is find_item with a test that refuses whatever it records,
 * so both follow the same order and the same limits.
 */
#include "builtin_behaviors/items.h"

#include "dom/child_walks.h"
#include "view/view.h"

namespace behavior {

void post_user_event(view::view& view, dom::element* source, dom::element& heir, event_code code, input_device device) {
    view.post_behavior_event({source, &heir, code, static_cast<int>(device)});
}

tool::ustring element_role(dom::element& element) {
    const tool::ustring role = element.attributes.get(html::attr::role);
    return role.empty() ? element.computed_style().role : role;
}

dom::element* find_item(dom::element& root, const dom::element_test& accept, const dom::element_test& enter) {
    dom::element* found = nullptr;
    // The walk ends at the first node for which this yields true, and `found` is set in that same
    // expression. An empty `enter` shuts nothing out.
    root.visit([&](dom::element& node) { return &node != &root && accept(node) && (found = &node) != nullptr; },
               [&](dom::element& child) { return enter && !enter(child); });
    return found;
}

dom::element_list collect_items(dom::element& root, const dom::element_test& accept, const dom::element_test& enter) {
    dom::element_list items;
    const auto collect = [&](dom::element& node) {
        if (accept(node))
            items.push(&node);
        return false;
    };
    find_item(root, collect, enter);
    return items;
}

void show_content_of(dom::element& item, dom::element& caption) {
    view::view* const view = caption.view();
    caption.clear_content(view);

    // A block would take a copy of the text item itself, with its tag, its id and its states.
    tool::handle<dom::element> holder = &caption;
    if (item.is_text_block() && !caption.is_text_block()) {
        holder = dom::create_element(html::tag::text, &caption);
        caption.child_list_append(*holder);
    }
    holder->copy_content_from(item);
    // Without a view the copies keep the states they have, as setting them from the attributes
    // takes one.
    if (view)
        dom::for_each_child(caption, [&](dom::element& copy) { copy.init_states_from_attributes(*view); });
    caption.request_update(true);
}

} // namespace behavior
