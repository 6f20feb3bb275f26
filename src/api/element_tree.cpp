// The element functions for references, for an element's place, and for changing the tree.

#include "api/element.h"

#include "api/guards.h"
#include "dom/rearrange.h"
#include "platform/debug_output.h"

namespace api {
namespace {

element_handle handed_over(const tool::handle<dom::element>& element) {
    element->add_ref();
    return element;
}

/// `next`, a parent or child of `from`, which the caller reaches, when the caller reaches it too. Only where a frame
/// holds a document can the two lie in documents of other origins.
element_handle step_to(element_handle from, element_handle next) {
    return next && (from->is_document() || next->is_document()) ? reachable(next) : next;
}

bool both_reachable(element_handle a, element_handle b) {
    return may_reach(*a) && may_reach(*b);
}

} // namespace

// ---- References ----

result element_use(element_handle element) {
    if (!element)
        return invalid_handle;
    element->add_ref();
    return ok;
}

result element_unuse(element_handle element) {
    if (!element)
        return invalid_handle;
    if (element->parent && element->ref_count() == 1) {
        debug_print("PANIC! Attempt to destroy element while it is still in DOM. Use/Unuse mismatch?");
        return operation_failed;
    }
    // A tree outside every document keeps its behaviours while the host holds it.
    view::departures::release(*element);
    return ok;
}

// ---- Place in the tree ----

result element_get_parent(element_handle element, element_handle* out) {
    return get_from(element, out, [&] { return step_to(element, element->parent); });
}

result element_get_index(element_handle element, int* out) {
    return get_from(element, out, [&] { return element->index; });
}

result element_get_child_count(element_handle element, int* out) {
    return get_from(element, out, [&] { return element->child_count(); });
}

result element_get_nth_child(element_handle element, int index, element_handle* out) {
    if (element && (index < 0 || index >= element->child_count()))
        return invalid_parameter;
    return get_from(element, out, [&] { return step_to(element, element->children[index].get()); });
}

result element_get_tag(element_handle element, const char** out) {
    return get_from(element, out, [&] { return html::tag_name(element->tag).data(); });
}

result element_get_uid(element_handle element, std::uint32_t* out) {
    return get_from(element, out, [&] { return static_cast<std::uint32_t>(element->uid); });
}

result element_get_hwnd(element_handle element, HWND* out, bool root) {
    if (out && element && (root || !element->own_window()) && !element->document())
        return passive_handle;
    return get_from(element, out, [&] { return element->host_window(root); });
}

// ---- Changing the tree ----

result element_create(const char* tag, const wchar_t* text, element_handle* out) {
    if (!tag || !out)
        return invalid_parameter;
    const tool::handle<dom::element> made = dom::create_element_with_text(html::tag_id(tag), text ? text : L"");
    *out = handed_over(made);
    return ok;
}

result element_clone(element_handle element, element_handle* out) {
    return element ? get_from(element, out,
                              [&] {
                                  // The copy is made by the caller as well as by the markup that it copies: code of
                                  // another origin leaves it its own, as markup that it hands over.
                                  const tool::handle<dom::element> copy = element->clone();
                                  if (const tool::string source = acting_source(*element); !source.empty()) {
                                      copy->visit([&](dom::element& inner) {
                                          inner.mark_copied_by(source);
                                          return false;
                                      });
                                  }
                                  return handed_over(copy);
                              })
                   : invalid_handle;
}

result element_insert(element_handle parent, element_handle child, int index) {
    if (!parent || !child || !both_reachable(parent, child))
        return invalid_handle;
    if (parent->is_descendant_of(child, true))
        return invalid_parameter;
    return ok_if(dom::element::insert_child(parent, std::max(index, 0), child));
}

result element_detach(element_handle element) {
    // Not held here: when its parent was the last holder, its behaviours must be told that they are detached.
    return element && may_reach(*element) && dom::element::detach(element) ? ok : invalid_handle;
}

result element_delete(element_handle element) {
    return with_document_view(element, [&](view::view& view) { return ok_if(view.delete_element(element)); });
}

result element_swap(element_handle element, element_handle other) {
    if (!element || !other || !both_reachable(element, other))
        return invalid_handle;
    return dom::swap_elements(*element, *other) ? ok : invalid_parameter;
}

result element_sort_children(element_handle element, std::uint32_t first, std::uint32_t end,
                             element_comparator comparator, void* parameter) {
    return with_element(element, [&] {
        if (!comparator)
            return invalid_parameter;
        const auto clamped = [&](std::uint32_t bound) {
            return static_cast<int>(std::min<std::uint32_t>(bound, element->child_count()));
        };
        return ok_if(dom::sort_children(*element, clamped(first), clamped(end), [&](dom::element& a, dom::element& b) {
            return comparator(&a, &b, parameter) < 0;
        }));
    });
}

} // namespace api
