#pragma once

#include "dom/element.h"
#include "platform/live_objects.h"

#include <oleacc.h>

#include <atomic>

namespace view {

/// The IAccessible of one element. Each method holds the lock of the element's view while it reads the tree, and lets
/// no exception out. Objects for text differ in the protected operations. Each counts among the module's live objects,
/// since screen readers and hosts hold it.
///
/// Only `accessible_for` makes the object of an element, so that a client meets one kind of object for one element
/// however it reaches it: by a hit test, a child id, navigation or a parent.
class accessible_object : api::live_object, public IAccessible {
public:
    accessible_object(const accessible_object&) = delete;
    accessible_object& operator=(const accessible_object&) = delete;

    HRESULT WINAPI QueryInterface(REFIID id, void** out) override;
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override;

    HRESULT WINAPI GetTypeInfoCount(UINT* count) override;
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
    HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override;
    HRESULT WINAPI Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT WINAPI get_accParent(IDispatch** out) override;
    HRESULT WINAPI get_accChildCount(LONG* out) override;
    HRESULT WINAPI get_accChild(VARIANT id, IDispatch** out) override;
    HRESULT WINAPI get_accName(VARIANT id, BSTR* out) override;
    HRESULT WINAPI get_accValue(VARIANT id, BSTR* out) override;
    HRESULT WINAPI get_accDescription(VARIANT id, BSTR* out) override;
    HRESULT WINAPI get_accRole(VARIANT id, VARIANT* out) override;
    HRESULT WINAPI get_accState(VARIANT id, VARIANT* out) override;
    HRESULT WINAPI get_accHelp(VARIANT, BSTR* out) override;
    HRESULT WINAPI get_accHelpTopic(BSTR* file, VARIANT id, LONG*) override { return get_accHelp(id, file); }
    HRESULT WINAPI get_accKeyboardShortcut(VARIANT id, BSTR* out) override;
    HRESULT WINAPI accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) override;
    HRESULT WINAPI accNavigate(LONG direction, VARIANT start, VARIANT* out) override;
    HRESULT WINAPI accHitTest(LONG x, LONG y, VARIANT* out) override;

    HRESULT WINAPI get_accFocus(VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI get_accSelection(VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI get_accDefaultAction(VARIANT, BSTR*) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT WINAPI put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

protected:
    /// The creator has the one reference.
    explicit accessible_object(dom::element& element) : element_(&element) {}
    virtual ~accessible_object() = default;

    dom::element& element() const { return *element_; }

    virtual HRESULT parent(IDispatch*& out);
    virtual long child_count();
    virtual HRESULT child(long id, IDispatch*& out);
    virtual std::optional<tool::ustring> name();
    virtual long role();

    /// The element that answers for child id `number` (from 1) in the calls that answer for children too, as the
    /// object of that child answers for itself: null for an empty slot, none for an id that names no child. Every
    /// call numbers the children as `child` does.
    virtual std::optional<tool::handle<dom::element>> addressed_child(long number);

    /// A new object for the parent within the element tree, whose children this object is among; null for a root.
    virtual accessible_object* parent_object();
    /// The child id (from 1) that `parent`, this object's parent object, gives this object; 0 when it numbers none.
    virtual long number_in(accessible_object& parent);
    /// The child id (from 1) that this object gives the object of `child`; 0 when it numbers none.
    virtual long number_of(const dom::element& child);
    /// Where the object (child id 0) or its child `number` is shown in the view; `addressed` answers for it.
    virtual gfx::rect box_in_view(long /*number*/, dom::element& addressed) { return addressed.border_box_in_view(); }
    /// A new object for the child of this object's own element that lies under a point of the view and has no
    /// element of its own, such as a run of text; null where there is none.
    virtual IAccessible* part_at(gfx::point) { return nullptr; }

private:
    template <typename Out, typename Read>
    HRESULT read(Out* out, Read read_tree);
    template <typename Out, typename Read>
    HRESULT read_addressed(const VARIANT& id, Out* out, Read read_element);
    template <typename Out, typename Read>
    HRESULT read_self(const VARIANT& id, Out* out, Read read_element);

    /// The element that stands for this object among its parent's children: its own, or for the root of a document
    /// that is an element's control in another engine window, that element.
    tool::handle<dom::element> place_in_tree();

    /// The first child from id `from` on, in steps of `step`, that fills its slot, as `child` gives it.
    HRESULT filled_child(long from, long step, IDispatch*& out);
    HRESULT navigate(LONG direction, long from, IDispatch*& out);

    tool::handle<dom::element> element_;
    std::atomic<ULONG> references_ = 1;

    friend IAccessible* accessible_for(dom::element& element);
    friend IAccessible* accessible_at(dom::element& element, gfx::point point);
};

/// A new object of the kind that suits the element. Every object that stands for an element is made here.
IAccessible* accessible_for(dom::element& element);

/// A new object for what a point of the view shows of the element: a run of the element's text, as the element's
/// object gives it among its children, where the point lies over one; else the element's object.
IAccessible* accessible_at(dom::element& element, gfx::point point);

/// The child id of the first current element below an object's own.
inline constexpr long current_child_id = 0x7FFFFFFF;

} // namespace view
