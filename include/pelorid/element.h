#pragma once

#include "pelorid/runtime.h"

namespace pelorid {

struct IElement;
struct IWindow;

/// The engine's own name for an element. Hosts only compare it and hand it back.
using ElementHandle = struct EngineElement*;

/// Ties an object to one element and to the window whose thread runs its calls.
struct IWindowBound : IObject {
    static constexpr GUID iid{0xECC98D00, 0xDDD2, 0x4A7A, {0x91, 0xC1, 0x4F, 0x72, 0xA5, 0x2F, 0xD8, 0x4F}};

    /// Binds the object to an element. An element object that already has one answers E_UNEXPECTED.
    virtual HRESULT AttachHost(ElementHandle element) = 0;
    /// The element, borrowed; null when there is none.
    virtual HRESULT GetHost(ElementHandle* out) = 0;
    /// The handle of the bound window; E_FAIL without a window.
    virtual HRESULT GetHwnd(HWND* out) = 0;
    /// The bound window; S_OK with null when there is none.
    virtual HRESULT GetWindow(IWindow** out) = 0;
    /// Replaces the bound window; null unbinds.
    virtual HRESULT SetWindow(IWindow* window) = 0;
};

/// Copies element objects (not elements). It has no counting methods of its own: the reference that `QueryInterface`
/// adds is given back through the interface that was asked.
struct ICloneable {
    static constexpr GUID iid{0x89163451, 0xE713, 0x4A2C, {0xA2, 0x84, 0xCB, 0xC3, 0xAB, 0x6C, 0x5B, 0xF3}};

    /// Takes over the element of `other`, which must answer `IWindowBound`, but not its window.
    virtual HRESULT AssignFrom(IObject* other) = 0;
    /// A new counted object for the same element and window: the way to keep the element of a temporary object.
    virtual HRESULT Clone(IElement** out) = 0;
};

/// One source of an element's style, valid during the visit.
struct IStyleSourceInfo {
    /// A `style_source`.
    virtual int GetSourceKind() = 0;
    /// The URL of the style sheet that holds the rule; empty for other sources.
    virtual const char* GetSelectorText() = 0;
    /// The line of the rule in that sheet; -1 for other sources.
    virtual int GetRuleNumber() = 0;
    /// The selector of a rule, or the text of the "style" attribute.
    virtual const wchar_t* GetStyleText() = 0;
};

/// Implemented by hosts for `IElement::EnumStyleRules`.
struct IStyleSourceVisitor {
    /// Called on the window's thread; the answer is ignored.
    virtual BOOL Visit(IStyleSourceInfo* source, void* parameter) = 0;
};

/// Implemented by hosts for `IElement::VisitElements`.
struct IElementVisitor {
    /// Called on the window's thread; non-zero stops the walk. Add a reference to keep `element`.
    virtual BOOL Visit(IElement* element, void* parameter) = 0;
};

/// Implemented by hosts for `IElement::SortChildren`.
struct IElementComparator : IObject {
    /// Stores a negative `order` when `a` goes before `b`. It must not change the children being sorted.
    virtual HRESULT Compare(IElement* a, IElement* b, int* order) = 0;
};

/// One element of a document. Methods may be called on any thread: they run on the window's thread while the caller
/// waits. An object without an element answers E_HANDLE; an element outside any window often E_FAIL.
///
/// Texts handed out as pointers stay the engine's: copy them before the next call. Element objects passed to event
/// sinks and window clients are temporary, valid for that call only: see `ICloneable::Clone`.
struct IElement : IObject {
    static constexpr GUID iid{0x5C40288D, 0x105B, 0x40DB, {0x89, 0x0C, 0x0F, 0xC7, 0xDE, 0x91, 0x98, 0x38}};

    /// Parses `size` bytes of UTF-8 markup and puts the result after the last child.
    virtual HRESULT AppendHtml(const char* html, UINT size) = 0;
    /// Offers a `method_id`, with all its arguments zero, to the element's behaviours; E_FAIL when none takes it.
    virtual HRESULT CallBehaviorMethod(UINT method) = 0;
    /// Removes every attribute, without restyling.
    virtual HRESULT ClearAttributes() = 0;
    /// A deep copy of the element that belongs to no document.
    virtual HRESULT CloneElement(IElement** out) = 0;
    /// Resolves the URL in `buffer` against the document's, in place, cut to `capacity` - 1 characters.
    virtual HRESULT CombineUrl(wchar_t* buffer, UINT capacity) = 0;
    virtual HRESULT ConReserved01(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved02(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved03(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved04(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved05(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved06(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved07(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved08(UINT) = 0;     ///< E_NOTIMPL.
    virtual HRESULT ConReserved09(double) = 0;   ///< E_NOTIMPL.
    virtual HRESULT ConReserved10(UINT_PTR) = 0; ///< E_NOTIMPL.
    virtual HRESULT ConReserved11(bool) = 0;     ///< E_NOTIMPL.
    /// A new element that belongs to no document; `text` may be null.
    virtual HRESULT CreateElement(const char* tag, const wchar_t* text, IElement** out) = 0;
    /// Removes the element from its document and leaves this object without an element.
    virtual HRESULT DeleteElement() = 0;
    /// Takes the element out of its parent; it can be inserted again. While the host holds it, it keeps its behaviours;
    /// they are detached once the host lets the element go (or when its document goes) unless it is put back first.
    virtual HRESULT DetachElement() = 0;
    /// Reports the matching rules of the master and document sheets, the "style" attribute and the run-time style.
    virtual HRESULT EnumStyleRules(IStyleSourceVisitor* visitor, void* parameter) = 0;
    /// Every descendant that matches a CSS selector list, as `IElement` items; S_FALSE and null when none does.
    virtual HRESULT Find(const char* selector, ICollection** out) = 0;
    /// The first descendant that matches; S_FALSE and null when none does.
    virtual HRESULT FindFirstElement(const char* selector, IElement** out) = 0;
    /// The text of an attribute, valid until it changes; E_FAIL when the element has no such attribute.
    virtual HRESULT GetAttribute(const char* name, const wchar_t** out) = 0;
    /// The number of attributes.
    virtual HRESULT GetAttributeCount(int* out) = 0;
    /// The number of child elements.
    virtual HRESULT GetChildrenCount(int* out) = 0;
    /// The element itself or the first descendant whose "id" fits the wildcard pattern `id`; E_FAIL when none does.
    virtual HRESULT GetElementByID(const char* id, IElement** out) = 0;
    /// The markup of the content, or with `outer` of the element too, as zero-terminated UTF-8.
    virtual HRESULT GetElementBytes(const char** out, BOOL outer) = 0;
    /// The same markup as a string object.
    virtual HRESULT GetElementHtml(IString** out, BOOL outer) = 0;
    /// The element's own child window or the window that shows it; with `root`, the document's window.
    virtual HRESULT GetElementHwnd(HWND* out, BOOL root) = 0;
    /// The element's position among its parent's children.
    virtual HRESULT GetElementIndex(int* out) = 0;
    /// The plain text without trailing white space, as zero-terminated UTF-8.
    virtual HRESULT GetElementInnerBytes(const char** out) = 0;
    /// The same text as a string object.
    virtual HRESULT GetElementInnerText(IString** out) = 0;
    /// A box of the element, right and bottom exclusive. `flags` combines a `location_area` and a `location_origin`.
    virtual HRESULT GetElementLocation(RECT* out, UINT flags) = 0;
    /// The `element_state` bits.
    virtual HRESULT GetElementState(UINT* out) = 0;
    /// Copies up to `count` units of the element's own text, inline children as 0; a null buffer asks for the count.
    virtual HRESULT GetElementText(wchar_t* buffer, int* count) = 0;
    /// The tag name in lower case, valid while the module is loaded.
    virtual HRESULT GetElementType(const char** out) = 0;
    /// The number by which `IWindow::GetElementByUID` finds the element.
    virtual HRESULT GetElementUID(UINT* out) = 0;
    /// `IWindow::GetFocusElement` of the bound window; E_UNEXPECTED without one.
    virtual HRESULT GetFocusElement(IElement** out) = 0;
    /// The name and text of an attribute; one of the out pointers may be null.
    virtual HRESULT GetNthAttribute(int index, const char** name, const wchar_t** value) = 0;
    /// A child element; E_FAIL past the end.
    virtual HRESULT GetNthChild(int index, IElement** out) = 0;
    /// The parent; E_INVALIDARG for an element that has none.
    virtual HRESULT GetParentElement(IElement** out) = 0;
    /// The scroll position, the box in which the content scrolls and the size of the content.
    virtual HRESULT GetScrollInfo(POINT* position, RECT* view, SIZE* content) = 0;
    /// A computed property as CSS text, valid until the next such call on the window; null when it is empty.
    virtual HRESULT GetStyleAttribute(const char* name, const wchar_t** out) = 0;
    /// The window of the `index`-th control whose "name" fits the pattern; S_OK and null when there is none.
    virtual HRESULT GetWidgetByName(const wchar_t* name, int index, HWND* out) = 0;
    /// The first control shown by `window`; E_FAIL when there is none.
    virtual HRESULT GetWidgetItemElement(HWND window, IElement** out) = 0;
    /// The "name" of that control, or null; S_FALSE when there is no such control.
    virtual HRESULT GetWidgetName(HWND window, const wchar_t** out) = 0;
    /// Closes the popup that contains the element.
    virtual HRESULT HidePopup() = 0;
    /// Moves `child` into this element, out of wherever it was. What `index` counts depends on how the element holds
    /// its text. In one whose text is its own, such as a paragraph, a heading, a span, or a list item that holds no
    /// block, it is a text position: each character counts one, and so does each child element, so
    /// `InsertElement(em, 1)` in a paragraph of "hello world" gives `h<em>...</em>ello world`. In any other element,
    /// such as a `div`, a table cell or a list, it is the child's place among the children as `GetNthChild` counts
    /// them; text there stands in a child of type "text", so index 1 in `<div>hello world</div>` is after the text. An
    /// index past the end appends, and one below 0 counts as 0.
    virtual HRESULT InsertElement(IElement* child, int index) = 0;
    /// S_OK unless the element or an ancestor is disabled, then S_FALSE.
    virtual HRESULT IsElementEnabled() = 0;
    /// S_OK when the object has an element, else S_FALSE.
    virtual HRESULT IsElementValid() = 0;
    /// S_OK when the element and its ancestors are visible, else S_FALSE.
    virtual HRESULT IsElementVisible() = 0;
    /// S_OK when `other` stands for the same element, else S_FALSE.
    virtual HRESULT IsSameElement(IObject* other) = 0;
    /// 1 when calls from this thread are sent to the window's thread, else 0.
    virtual HRESULT NeedsMarshaling() = 0;
    /// Queues a behaviour event whose source is this element; `heir` may be null.
    virtual HRESULT PostEvent(UINT command, IElement* heir, UINT reason) = 0;
    /// Parses UTF-8 markup and puts the result before the first child.
    virtual HRESULT PrependHtml(const char* html, UINT size) = 0;
    /// Replaces the content by UTF-8 markup; a size of 0 empties the element.
    virtual HRESULT ReplaceHtml(const char* html, UINT size) = 0;
    /// Asks for a URL as a `data_type`; the bytes arrive as a data event of this element. `initiator` may be null.
    virtual HRESULT RequestData(const wchar_t* url, UINT type, IElement* initiator) = 0;
    /// Scrolls the element into view as the `scroll_flag` bits say.
    virtual HRESULT ScrollToView(UINT flags) = 0;
    /// The element or its nearest matching ancestor among `depth` elements (0: all); E_FAIL when none matches.
    virtual HRESULT SelectParent(const char* selector, UINT depth, IElement** out) = 0;
    /// Routes a behaviour event whose source is this element; `heir` and `handled` may be null.
    virtual HRESULT SendEvent(UINT command, IElement* heir, UINT reason, BOOL* handled) = 0;
    /// Removes an attribute.
    virtual HRESULT SetAttributeCleared(const char* name) = 0;
    /// Sets an attribute to a signed decimal number.
    virtual HRESULT SetAttributeInt(const char* name, int value) = 0;
    /// Sets an attribute to an unsigned decimal number.
    virtual HRESULT SetAttributeUInt(const char* name, UINT value) = 0;
    /// Sets an attribute; null removes it.
    virtual HRESULT SetAttributeValue(const char* name, const wchar_t* value) = 0;
    /// Sends all mouse input to the element until the system capture is released.
    virtual HRESULT SetElementCapture() = 0;
    /// Replaces the content by `length` units of text; -1 means up to the terminator.
    virtual HRESULT SetElementInnerText(const wchar_t* text, int length) = 0;
    /// The same from `size` bytes of UTF-8.
    virtual HRESULT SetElementInnerTextUtf8(const char* text, int size) = 0;
    /// Sets and then clears `element_state` bits; with `update` the element is restyled and repainted.
    virtual HRESULT SetElementState(UINT set, UINT clear, BOOL update) = 0;
    /// Scrolls the element's content.
    virtual HRESULT SetScrollPos(POINT position, BOOL smooth) = 0;
    /// Sets a run-time property from CSS text. A null value removes the property, a null name all of them.
    virtual HRESULT SetStyleAttribute(const char* name, const wchar_t* value) = 0;
    /// Starts a timer of the window, which reports the root element and id 0 to the timer sink; 0 stops it.
    virtual HRESULT SetTimer(UINT milliseconds) = 0;
    /// The same with an id from 0 to 999.
    virtual HRESULT SetTimerEx(UINT milliseconds, UINT_PTR id) = 0;
    /// Shows the element as a popup against `anchor`, at a `popup_placement`.
    virtual HRESULT ShowPopup(IElement* anchor, UINT placement) = 0;
    /// Shows the element as a popup at a point of the window.
    virtual HRESULT ShowPopupAt(const POINT* point, BOOL animate) = 0;
    /// Sorts the children from `first` up to, not including, `end`. The sort is not stable.
    virtual HRESULT SortChildren(UINT first, UINT end, IElementComparator* comparator) = 0;
    /// Exchanges the places of this element and `other`.
    virtual HRESULT SwapElements(IElement* other) = 0;
    /// Gives back a reference taken with `UseElement`.
    virtual HRESULT UnuseElement() = 0;
    /// Queues the element for repainting, or for layout too. From another thread the window is updated at once.
    virtual HRESULT UpdateElement(BOOL remeasure) = 0;
    /// Queues the element for update as the `update_flag` bits say.
    virtual HRESULT UpdateElementEx(UINT flags) = 0;
    /// Takes a further reference on the element itself, apart from this object's.
    virtual HRESULT UseElement() = 0;
    /// Visits the element and its descendants that have one of the comma-separated `tags` and an attribute that fits
    /// the patterns `name` and `value`; each of the three may be null for "any".
    virtual HRESULT VisitElements(const char* tags, const char* name, const wchar_t* value, IElementVisitor* visitor,
                                  void* parameter, UINT reserved) = 0;
    /// `IWindow::FindElement` of the bound window; S_FALSE without one.
    virtual HRESULT FindElement(const POINT* point, IElement** out) = 0;
};

/// An element with an edit behaviour; any element object answers it. Methods may be called on any thread. They answer
/// S_FALSE when no behaviour took the call, and E_UNEXPECTED when the object has no window.
struct IEditBox : IObject {
    static constexpr GUID iid{0x62E5668A, 0xC448, 0x4A1B, {0xA7, 0x8D, 0x12, 0xBC, 0x71, 0xBB, 0xA9, 0xC5}};

    /// The selected range, end exclusive.
    virtual HRESULT EditGetSelection(UINT* start, UINT* end) = 0;
    /// Selects a range, clamped to the text.
    virtual HRESULT EditSelect(UINT start, UINT end) = 0;
    /// Replaces the selection by `length` units of text.
    virtual HRESULT EditSelectionReplace(const wchar_t* text, int length) = 0;
    /// Sets the text to a signed decimal number.
    virtual HRESULT EditSetInteger(int value) = 0;
    /// Sets the text; a length of -1 means up to the terminator.
    virtual HRESULT EditSetText(const wchar_t* text, int length) = 0;
    /// The element's value when that is a string, else the empty text.
    virtual HRESULT GetValue(IString** out) = 0;
    /// The object's module tracker, borrowed; may be null.
    virtual IModuleTracker* HeldObject() = 0;
    /// Replaces the module tracker.
    virtual void HoldObject(IModuleTracker* tracker) = 0;
    /// Locks the module in `tracker` and then holds it; answers `object_result::ok` or the tracker's refusal.
    virtual HRESULT JoinTracker(IModuleTracker* tracker) = 0;
    /// 1 when calls from this thread are sent to the window's thread, else 0.
    virtual HRESULT NeedsMarshaling() = 0;
};

} // namespace pelorid
