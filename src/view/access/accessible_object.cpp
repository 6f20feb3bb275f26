/*
 * Answers Active Accessibility calls from the element tree of a view. Calls that need the tree go
 * through `read`, which empties the result, takes the view's lock and turns exceptions into error
 * codes; `read_addressed` and `read_self` add the meaning of child ids on top. The answers
 * themselves come from virtual operations such as `child`, `name` and `number_of`, which objects
 * for text replace. Hit tests, navigation and child ids must agree on the numbering, so they all
 * rest on the same few operations. Objects handed out carry one reference, which passes to the
 * client.
 */
#include "view/access/accessible_object.h"

#include "tool/eval/budget.h"
#include "view/access/element_traits.h"
#include "view/element_search.h"
#include "view/host/window_messages.h"
#include "view/host/window_queries.h"
#include "view/view.h"

namespace view {
namespace {

/// Holds the lock of an element's view, if it has one.
class tree_lock {
public:
    explicit tree_lock(dom::element& element) : view_(element.view()) {
        if (view_)
            locked_.emplace(view_->lock);
    }

private:
    // Members are destroyed in reverse order, so the guard leaves the lock before the handle lets
    // go of the view that contains it. Keep the handle first.
    tool::handle<view> view_;
    std::optional<tool::critical_section_guard> locked_;
    tool::eval::script_pass pass_;
};

// No text gives S_FALSE and leaves `out` as it was, while an empty text is still an answer: an
// allocated string of length 0 with S_OK.
HRESULT give_text(const std::optional<tool::ustring>& text, BSTR& out) {
    if (!text)
        return S_FALSE;
    out = SysAllocStringLen(text->c_str(), static_cast<UINT>(text->size()));
    return out ? S_OK : E_OUTOFMEMORY;
}

HRESULT give_attribute(const dom::element& element, html::attr atom, BSTR& out) {
    const tool::ustring text = element.attributes.get(atom);
    return text.empty() ? S_FALSE : give_text(text, out);
}

HRESULT give_number(long number, VARIANT& out) {
    out.vt = VT_I4;
    out.lVal = number;
    return S_OK;
}

// Takes over the caller's reference, with no AddRef: a new object starts with a count of 1, and
// that one becomes the client's.
HRESULT give_object(IAccessible* object, VARIANT& out) {
    out.vt = VT_DISPATCH;
    out.pdispVal = object;
    return S_OK;
}

// What arrives in `out` is an IAccessible, which derives from IDispatch; that is why
// `hit_test_window` may cast it back.
HRESULT object_of_window(HWND window, LONG part, IDispatch*& out) {
    return AccessibleObjectFromWindow(window, static_cast<DWORD>(part), __uuidof(IAccessible),
                                      reinterpret_cast<void**>(&out));
}

// The point stays in screen coordinates, as accHitTest expects, so the other window's object does
// its own mapping.
HRESULT hit_test_window(HWND window, LONG x, LONG y, VARIANT& out) {
    IDispatch* object = nullptr;
    HRESULT result = object_of_window(window, OBJID_WINDOW, object);
    if (SUCCEEDED(result)) {
        result = static_cast<IAccessible*>(object)->accHitTest(x, y, &out);
        object->Release();
    }
    return result;
}

/// Null for an element that no window shows.
HWND window_if_visible(dom::element& element) {
    const view* const owner = element.view();
    return owner && IsWindow(owner->window_handle()) && element.is_chain_visible() ? owner->window_handle() : nullptr;
}

/// Whether a control's children are items that a client takes one by one (a form's fields and labels, a list's
/// options, a menu's items, a frame's document) rather than parts of one thing that the control is.
bool holds_items(behavior::control_type type) {
    using enum behavior::control_type;
    return type == form || type == select || type == list || type == menu || type == menu_bar || type == tool_bar ||
           type == frame || type == frame_set;
}

/// What a client takes for the thing at a point: the control that the hit element is part of, or else that element.
/// A popup is a thing of its own: a list that drops down from a combo box shows its options.
dom::element& thing_at(dom::element& hit) {
    // A hit on a label inside a button climbs to the button. A hit on a paragraph in a form passes
    // the form by, since a form holds items, and ends as the paragraph itself. The arrow of a
    // combo box is passed over so that the combo box answers. The popup test comes after the
    // control test, so a popup can itself be the thing, but nothing outside it can.
    for (dom::element* node = &hit; node; node = node->parent) {
        const behavior::control_type type = node->control_type();
        if (type != behavior::control_type::no_control && !holds_items(type) && !is_combo_box_arrow(*node))
            return *node;
        if (node->has_state(dom::element_state::popup))
            break;
    }
    return hit;
}

// An id of another type, such as an empty VARIANT, counts as the object itself. `get_accChild` is
// stricter and refuses it.
long child_number(const VARIANT& id) {
    return id.vt == VT_I4 ? id.lVal : CHILDID_SELF;
}

} // namespace

/// Empties `out` and has `read_tree` fill it.
template <typename Out, typename Read>
HRESULT accessible_object::read(Out* out, Read read_tree) try {
    // The result is emptied before anything can fail, so a client finds no leftover value beside
    // an error code. The lock is a local of the try block and is released before a handler runs.
    if (!out)
        return E_INVALIDARG;
    *out = {};
    const tree_lock locked(*element_);
    return read_tree();
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
} catch (...) {
    return E_FAIL;
}

/// For what is answered of the object's element and of its children.
template <typename Out, typename Read>
HRESULT accessible_object::read_addressed(const VARIANT& id, Out* out, Read read_element) {
    return read(out, [&]() -> HRESULT {
        const long number = child_number(id);
        if (number == CHILDID_SELF)
            return read_element(*element_);
        // With two children, ids 1 and 2 reach `read_element`, and 3 or a negative id is an
        // invalid argument. An id whose slot is empty is valid but has nothing to tell, hence
        // S_FALSE.
        const std::optional<tool::handle<dom::element>> addressed = number > 0 ? addressed_child(number) : std::nullopt;
        if (!addressed)
            return E_INVALIDARG;
        return *addressed ? read_element(**addressed) : S_FALSE;
    });
}

/// For what a child answers only through an object of its own.
template <typename Out, typename Read>
HRESULT accessible_object::read_self(const VARIANT& id, Out* out, Read read_element) {
    return read(out, [&]() -> HRESULT {
        const long number = child_number(id);
        if (number == CHILDID_SELF)
            return read_element();
        // S_FALSE says that the id is good but that the client has to fetch the child's object and
        // ask that; an id that names no child is an error.
        return number > 0 && addressed_child(number) ? S_FALSE : E_INVALIDARG;
    });
}

HRESULT accessible_object::QueryInterface(REFIID id, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The three interfaces form one line of inheritance, so a single pointer serves them all.
    if (id != IID_IUnknown && id != IID_IDispatch && id != __uuidof(IAccessible))
        return E_NOINTERFACE;
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
}

ULONG accessible_object::Release() {
    // The count is kept in a local because the object is gone after the delete. The lock is taken
    // first, since the destructor lets go of the element, and it holds its own handle to the view,
    // so it can still be released afterwards.
    const ULONG count = --references_;
    if (count == 0) {
        const tree_lock locked(*element_);
        delete this;
    }
    return count;
}

HRESULT accessible_object::GetTypeInfoCount(UINT* count) {
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT accessible_object::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    if (ids)
        std::fill_n(ids, count, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT accessible_object::get_accParent(IDispatch** out) {
    return read(out, [&] { return parent(*out); });
}

HRESULT accessible_object::get_accChildCount(LONG* out) {
    return read(out, [&] {
        *out = child_count();
        return S_OK;
    });
}

HRESULT accessible_object::get_accChild(VARIANT id, IDispatch** out) {
    return read(out, [&] { return id.vt == VT_I4 ? child(id.lVal, *out) : E_INVALIDARG; });
}

HRESULT accessible_object::get_accName(VARIANT id, BSTR* out) {
    return read_self(id, out, [&] { return give_text(name(), *out); });
}

HRESULT accessible_object::get_accValue(VARIANT id, BSTR* out) {
    return read_self(id, out, [&] { return give_text(accessible_value(*element_), *out); });
}

HRESULT accessible_object::get_accRole(VARIANT id, VARIANT* out) {
    return read_self(id, out, [&] { return give_number(role(), *out); });
}

HRESULT accessible_object::get_accState(VARIANT id, VARIANT* out) {
    return read_addressed(id, out,
                          [&](dom::element& addressed) { return give_number(accessible_state(addressed), *out); });
}

HRESULT accessible_object::get_accDescription(VARIANT id, BSTR* out) {
    return read_addressed(id, out,
                          [&](dom::element& addressed) { return give_attribute(addressed, html::attr::title, *out); });
}

HRESULT accessible_object::get_accKeyboardShortcut(VARIANT id, BSTR* out) {
    return read_addressed(id, out, [&](dom::element& addressed) {
        return give_attribute(addressed, html::attribute_atom("accesskey"), *out);
    });
}

HRESULT accessible_object::get_accHelp(VARIANT, BSTR* out) {
    if (out)
        *out = nullptr;
    return S_FALSE;
}

HRESULT accessible_object::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) {
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    *top = *width = *height = 0;
    // `read` empties only the one result it is given, `left`; the other three are zeroed above. An
    // element that is not shown thus gives S_FALSE and an empty box.
    return read_addressed(id, left, [&](dom::element& addressed) {
        const HWND window = window_if_visible(addressed);
        if (!window)
            return S_FALSE;
        // Mapping the point (0, 0) gives the window's origin on the screen. With the origin at
        // (100, 50), a box at (10, 20) in the view is reported at (110, 70).
        const gfx::rect box = box_in_view(child_number(id), addressed) + map_point(window, nullptr, {});
        *left = box.left;
        *top = box.top;
        *width = box.width();
        *height = box.height();
        return S_OK;
    });
}

// Navigation walks the children as the child ids number them, so that a client that navigates meets what one that
// counts children meets, text runs included, in the same order.
HRESULT accessible_object::accNavigate(LONG direction, VARIANT start, VARIANT* out) {
    return read(out, [&]() -> HRESULT {
        IDispatch* found = nullptr;
        const HRESULT result = navigate(direction, child_number(start), found);
        // With S_FALSE the VARIANT stays empty, as `read` left it, which tells the client that
        // there is nothing in that direction.
        if (result == S_OK) {
            out->vt = VT_DISPATCH;
            out->pdispVal = found;
        }
        return result;
    });
}

HRESULT accessible_object::navigate(LONG direction, long from, IDispatch*& out) {
    if (from != CHILDID_SELF && (from < 1 || from > child_count()))
        return E_INVALIDARG;
    switch (direction) {
    // First and last child make sense only from the object itself. Without children the search
    // starts out of range and gives S_FALSE.
    case NAVDIR_FIRSTCHILD: return from == CHILDID_SELF ? filled_child(1, 1, out) : S_FALSE;
    case NAVDIR_LASTCHILD: return from == CHILDID_SELF ? filled_child(child_count(), -1, out) : S_FALSE;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: break;
    default: return S_FALSE;
    }
    const long step = direction == NAVDIR_NEXT ? 1 : -1;
    if (from != CHILDID_SELF)
        return filled_child(from + step, step, out);

    // From the object itself, the next or previous thing is a sibling, which only the parent's
    // numbering can tell.
    accessible_object* const outer = parent_object();
    if (!outer)
        return S_FALSE;
    const long own = number_in(*outer);
    // A number of 0 means that the parent does not count this object. Without the test, a step
    // forward from 0 would give the parent's first child as the next sibling.
    const HRESULT result = own > 0 ? outer->filled_child(own + step, step, out) : S_FALSE;
    // This may be the parent's last reference, and its Release then locks the view again on this
    // thread, so the lock has to allow re-entry.
    outer->Release();
    return result;
}

HRESULT accessible_object::filled_child(long from, long step, IDispatch*& out) {
    const long count = child_count();
    // Empty slots are skipped in the direction of travel: with slot 2 empty, a step forward from 1
    // tries 2 and then gives 3.
    for (long id = from; id >= 1 && id <= count; id += step) {
        if (child(id, out) == S_OK && out)
            return S_OK;
        out = nullptr;
    }
    return S_FALSE;
}

HRESULT accessible_object::accHitTest(LONG x, LONG y, VARIANT* out) {
    return read(out, [&] {
        const HWND window = window_if_visible(*element_);
        if (!window)
            return S_FALSE;
        const gfx::point point = map_point(nullptr, window, {x, y});
        // `view()` cannot be null here, because `window_if_visible` gives a window only for an
        // element that has a view.
        dom::element* const hit = element_->view()->element_at_point(point);
        if (!hit)
            return give_number(CHILDID_SELF, *out);
        const tool::handle<dom::element> found = &thing_at(*hit);
        if (found == element_) {
            // A run of the object's own text is a child of its own.
            IAccessible* const part = part_at(point);
            return part ? give_object(part, *out) : give_number(CHILDID_SELF, *out);
        }
        // `thing_at` may climb above this object, as when it stands for a label inside a button.
        // What it finds is then no child, and the object answers for itself.
        if (!found->is_descendant_of(element_, false))
            return give_number(CHILDID_SELF, *out);

        // An element with a window of its own leaves the answer to that window's object, which can
        // look deeper. A popup is excepted and gets its element's object below, as does a window
        // whose hit test fails.
        if (found->own_window() && !found->has_state(dom::element_state::popup)) {
            if (const HRESULT result = hit_test_window(found->own_window(), x, y, *out); SUCCEEDED(result))
                return result;
        }
        // The object that the child ids give for what lies under the point: the element's, or a run of its text.
        return give_object(accessible_at(*found, point), *out);
    });
}

tool::handle<dom::element> accessible_object::place_in_tree() {
    if (element_->parent)
        return element_;
    // A document that is the control of an element in another engine window stands in that element's place.
    dom::element* const outer_root = document_of_window(GetParent(element_->own_window()));
    if (!outer_root || !outer_root->view())
        return element_;
    // The outer document belongs to another view with its own lock. The returned handle is built
    // before this lock is let go.
    const tree_lock locked(*outer_root);
    dom::element* const holder = outer_root->view()->element_of_window(element_->own_window());
    return tool::handle<dom::element>(holder ? holder : element_.get());
}

HRESULT accessible_object::parent(IDispatch*& out) {
    if (dom::element* const outer = place_in_tree()->parent) {
        out = accessible_for(*outer);
        return S_OK;
    }
    // A root that no outer document holds has the parent window's object as its parent, or S_FALSE
    // where there is no parent window.
    const HWND outer_window = GetParent(element_->own_window());
    return outer_window ? object_of_window(outer_window, OBJID_CLIENT, out) : S_FALSE;
}

/// A control shows its children too: a form its fields, a list its items.
long accessible_object::child_count() {
    return element_->child_count();
}

HRESULT accessible_object::child(long id, IDispatch*& out) {
    // The id may be the special one for the current element, which `announce_to_accessibility`
    // sends with a focus event, or 0 for the object itself, or a number from 1.
    tool::handle<dom::element> found = element_;
    if (id == current_child_id) {
        found = find_relative_element(element_, L":current");
    } else if (id != CHILDID_SELF) {
        std::optional<tool::handle<dom::element>> numbered = id > 0 ? addressed_child(id) : std::nullopt;
        if (!numbered)
            return E_INVALIDARG;
        found = std::move(*numbered);
    }
    if (!found)
        return S_FALSE;

    // For an element with its own window the system supplies the object of that window; if that
    // fails, the element's object stands in.
    if (!found->own_window() || FAILED(object_of_window(found->own_window(), OBJID_WINDOW, out)))
        out = accessible_for(*found);
    return S_OK;
}

std::optional<tool::handle<dom::element>> accessible_object::addressed_child(long number) {
    if (number < 1 || number > element_->child_count())
        return std::nullopt;
    // Ids count from 1 and slots from 0. An empty slot gives a null handle inside a filled
    // optional, which callers tell apart from no child at all.
    return tool::handle<dom::element>(element_->children[number - 1]);
}

accessible_object* accessible_object::parent_object() {
    dom::element* const outer = place_in_tree()->parent;
    // The cast holds because every class that `accessible_for` creates derives from
    // `accessible_object`; a new kind of object must do so too.
    return outer ? static_cast<accessible_object*>(accessible_for(*outer)) : nullptr;
}

long accessible_object::number_in(accessible_object& parent) {
    // The root of an embedded document is numbered as the element that holds it, since the outer
    // parent knows only that element.
    return parent.number_of(*place_in_tree());
}

long accessible_object::number_of(const dom::element& child) {
    return child.parent == element_.get() ? child.index + 1 : 0;
}

std::optional<tool::ustring> accessible_object::name() {
    return accessible_name(*element_);
}

long accessible_object::role() {
    return accessible_role(*element_);
}

} // namespace view
