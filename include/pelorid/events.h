#pragma once

// Events as hosts see them. A window client, or a client behaviour, receives a group of events by answering that
// group's sink interface. A routed event comes twice, sinking and then bubbling. A sink answers S_OK when it handled
// the event. Elements and information objects passed to a sink are valid during the call only.

#include "pelorid/element.h"

namespace pelorid {

/// Bytes that were requested for an element.
struct IDataEventInfo : IObject {
    static constexpr GUID iid{0xBE8F1C8A, 0x414D, 0x4C1C, {0x81, 0xD4, 0x94, 0xB6, 0xF0, 0x9B, 0x9D, 0x23}};

    virtual const BYTE* GetData() = 0; ///< The bytes.
    virtual UINT GetDataLength() = 0;  ///< Their number.
    virtual UINT GetDataType() = 0;    ///< The `data_type` that was asked for.
};

/// A layer of an element that is about to be painted.
struct IDrawEventInfo : IObject {
    static constexpr GUID iid{0x1E7AA0CC, 0xC10D, 0x4732, {0x8E, 0x95, 0x23, 0x4D, 0xC7, 0x8B, 0x18, 0x9E}};

    virtual HDC GetDC() = 0;               ///< Where to paint.
    virtual const RECT* GetDrawArea() = 0; ///< The layer's box, right and bottom exclusive.
    virtual UINT GetDrawLayer() = 0;       ///< A `draw_layer`.
    virtual UINT IsSinking() = 0;          ///< Always 0.
};

/// A move of the focus.
struct IFocusEventInfo : IObject {
    static constexpr GUID iid{0x052383C2, 0x312E, 0x47D5, {0xBB, 0x05, 0x58, 0x1B, 0x8F, 0x71, 0x59, 0xC3}};

    virtual BOOL IsNotCommand1() = 0; ///< The command is not `focus_code::gained`.
    virtual BOOL IsNotCommand0() = 0; ///< The command is not `focus_code::lost`.
    virtual BOOL IsByMouse() = 0;     ///< A click moved the focus.
    virtual UINT IsSinking() = 0;     ///< `event_flag::sinking` or 0.
    virtual UINT GetCommand() = 0;    ///< The `focus_code` with its `event_flag` bits.
    virtual void Cancel() = 0;        ///< Keeps the focus on the element that is losing it.
};

/// An event that a behaviour raised, such as a button's click.
struct IBehaviorEventInfo : IObject {
    static constexpr GUID iid{0xFAD0C0BE, 0xD077, 0x4892, {0xBF, 0x7F, 0x3B, 0x7C, 0xB4, 0xB1, 0x31, 0x38}};

    virtual UINT GetCommand() = 0; ///< The `behavior_code`; `event_flag::handled` stays in it.
    virtual UINT GetReason() = 0;  ///< A number whose meaning depends on the command.
    virtual BOOL IsSinking() = 0;  ///< 1 or 0.
};

/// Also answered by the information of a behaviour event that is delivered on the window's worker thread.
struct IAsyncEventInfo : IObject {
    static constexpr GUID iid{0x3F0871E0, 0x7072, 0x45AD, {0x8C, 0x03, 0x0F, 0x19, 0x1B, 0xBA, 0x5A, 0x04}};

    virtual void* GetContext() = 0; ///< The value of `IWindow::SetContext`.
};

/// A key or a character.
struct IKeyEventInfo : IObject {
    static constexpr GUID iid{0xCDE9B0E7, 0x3F76, 0x463C, {0xA2, 0xEA, 0xDC, 0x15, 0xD0, 0x31, 0x7F, 0xE4}};

    virtual BOOL IsAltDown() = 0;     ///< Alt is held.
    virtual BOOL IsControlDown() = 0; ///< Control is held.
    virtual BOOL IsChar() = 0;        ///< An unhandled `key_code::character`.
    virtual BOOL IsKeyDown() = 0;     ///< An unhandled `key_code::down`.
    virtual BOOL IsKeyUp() = 0;       ///< An unhandled `key_code::up`.
    virtual BOOL IsShiftOnly() = 0;   ///< Shift is held, and no other modifier.
    virtual UINT IsSinking() = 0;     ///< `event_flag::sinking` or 0.
    virtual UINT GetKeyCode() = 0;    ///< The virtual key or the character.
    virtual UINT GetKeyState() = 0;   ///< The `key_state` bits.
    virtual UINT GetCommand() = 0;    ///< The `key_code` with its `event_flag` bits.
};

/// A method offered to an element's behaviours.
struct IMethodEventInfo : IObject {
    static constexpr GUID iid{0x8268BCEC, 0x1469, 0x4EE0, {0x98, 0x98, 0xCA, 0xD8, 0x9E, 0x4F, 0x0A, 0xD8}};

    virtual UINT GetMethodId() = 0; ///< A `method_id`, or the host's own number.
};

/// Mouse input.
struct IMouseEventInfo : IObject {
    static constexpr GUID iid{0x10B41F89, 0x17DB, 0x421A, {0x9A, 0xE4, 0xD6, 0xB3, 0x15, 0x01, 0xE5, 0xA4}};

    virtual BOOL HasButton4() = 0;     ///< The middle button is down.
    virtual BOOL HasButton1() = 0;     ///< The left button is down.
    virtual BOOL IsLeftButton() = 0;   ///< The left button, and no other.
    virtual BOOL IsMiddleButton() = 0; ///< The middle button, and no other.
    virtual BOOL IsDoubleClick() = 0;  ///< An unhandled `mouse_code::double_click`.
    virtual BOOL IsRightButton() = 0;  ///< The right button, and no other.
    virtual BOOL IsShiftOnly() = 0;    ///< Shift is held, and no other modifier.
    virtual UINT IsSinking() = 0;      ///< `event_flag::sinking` or 0.
    /// The element being dragged, as a counted object; S_FALSE and null when there is none.
    virtual HRESULT GetDragOverElement(IElement** out) = 0;
    virtual UINT GetButtons() = 0;                  ///< The `mouse_button` bits, or the wheel delta.
    virtual UINT GetCursorType() = 0;               ///< The `cursor_type` chosen so far.
    virtual UINT GetKeyState() = 0;                 ///< The `key_state` bits.
    virtual const POINT* GetDocumentPosition() = 0; ///< The mouse position in the document.
    virtual const POINT* GetPosition() = 0;         ///< The mouse position in the element.
    virtual void SetCursorType(UINT type) = 0;      ///< Chooses the `cursor_type` to show.
};

/// A request to scroll.
struct IScrollEventInfo : IObject {
    static constexpr GUID iid{0x0B11A5F4, 0xDE84, 0x4B32, {0x83, 0x78, 0x90, 0xE6, 0xBE, 0x9E, 0x72, 0x70}};

    virtual UINT GetCommand() = 0; ///< The `scroll_code`; `event_flag::handled` stays in it.
    virtual UINT IsSinking() = 0;  ///< `event_flag::sinking` or 0.
    virtual int GetPosition() = 0; ///< The position of `scroll_code::to_position`.
    virtual BOOL IsVertical() = 0; ///< The axis.
};

struct IDataEventSink : IObject {
    static constexpr GUID iid{0xF562382F, 0x794A, 0x47C8, {0x96, 0x8D, 0xF7, 0x6D, 0x70, 0xE4, 0x82, 0x00}};

    /// Requested bytes arrived for `element`. Client behaviours only.
    virtual HRESULT OnDataArrived(IElement* element, IElement* initiator, IDataEventInfo* info) = 0;
};

struct IDrawEventSink : IObject {
    static constexpr GUID iid{0xADEBD328, 0xE29A, 0x4F2C, {0xA7, 0x34, 0xC1, 0x27, 0xDD, 0xB3, 0x55, 0x97}};

    /// S_OK replaces the engine's own painting of the layer. Client behaviours only.
    virtual HRESULT OnDrawEvent(IElement* element, IDrawEventInfo* info) = 0;
};

struct IFocusEventSink : IObject {
    static constexpr GUID iid{0xBE3549B0, 0x2E45, 0x441A, {0xB4, 0x41, 0xF1, 0x36, 0x04, 0x7B, 0x98, 0x0B}};

    /// `other` is the other party of the move; the object has no element when there is none.
    virtual HRESULT OnFocusEvent(IElement* element, IElement* other, IFocusEventInfo* info) = 0;
};

struct IBehaviorEventSink : IObject {
    static constexpr GUID iid{0xA61C5D69, 0xA3CF, 0x4EB9, {0xA9, 0x7B, 0x5E, 0xED, 0x4E, 0x2E, 0xF8, 0x4E}};

    /// `element` is the event's source for a window client and the behaviour's element for a client behaviour.
    /// `heir` is the element that the event is about, and `id` its "id" or null.
    virtual HRESULT OnBehaviorEvent(IElement* element, IElement* heir, const wchar_t* id, IBehaviorEventInfo* info) = 0;
};

struct IKeyEventSink : IObject {
    static constexpr GUID iid{0x00ABE8A9, 0xF806, 0x4133, {0x85, 0xEF, 0x05, 0x4D, 0xB3, 0x63, 0xA0, 0x10}};

    /// `target` is the element that receives keys.
    virtual HRESULT OnKeyEvent(IElement* element, IElement* target, IKeyEventInfo* info) = 0;
};

struct IMethodEventSink : IObject {
    static constexpr GUID iid{0x6325BBA4, 0x8DE2, 0x40DF, {0xB7, 0xAE, 0xC2, 0xA0, 0xF4, 0xB2, 0x3C, 0xD0}};

    /// A method was offered to `element`; calls by name never come here. Client behaviours only.
    virtual HRESULT OnMethodCall(IElement* element, IMethodEventInfo* info) = 0;
};

struct IMouseEventSink : IObject {
    static constexpr GUID iid{0x31248D50, 0xAB34, 0x44E1, {0x95, 0x08, 0x9D, 0xC8, 0x70, 0xCE, 0x3E, 0x6B}};

    /// `target` is the element under the mouse, and `command` the `mouse_code` with its `event_flag` bits.
    virtual HRESULT OnMouseEvent(IElement* element, IElement* target, UINT command, IMouseEventInfo* info) = 0;
};

struct IScrollEventSink : IObject {
    static constexpr GUID iid{0x48A90598, 0x694B, 0x4DDE, {0x8E, 0xC3, 0x90, 0x2E, 0x55, 0x55, 0xE7, 0x64}};

    /// `target` is the element that is asked to scroll.
    virtual HRESULT OnScrollEvent(IElement* element, IElement* target, IScrollEventInfo* info) = 0;
};

struct ISizeEventSink : IObject {
    static constexpr GUID iid{0x08944CB4, 0xC535, 0x425D, {0xBD, 0x81, 0x45, 0x6E, 0xB9, 0xEE, 0xD5, 0x61}};

    /// The element's box has a new size; the answer is ignored. Client behaviours only.
    virtual HRESULT OnSizeEvent(IElement* element) = 0;
};

struct ITimerEventSink : IObject {
    static constexpr GUID iid{0x7C546F06, 0x1D3E, 0x4EE5, {0xB4, 0x66, 0x3D, 0xCC, 0x94, 0xC9, 0x22, 0xFA}};

    /// S_OK keeps the timer running; any other answer stops it.
    virtual HRESULT OnTimerEvent(IElement* element, UINT_PTR id) = 0;
};

/// A behaviour that the host implements and style sheets name. It answers the sinks that it wants as well.
struct IClientBehavior : IObject {
    /// The name for the `behavior` property. Asked once; anything but S_OK leaves the behaviour without a name.
    virtual HRESULT GetName(const char** out) = 0;
    /// The behaviour now serves `element`. After a failure it receives none of that element's events.
    virtual HRESULT OnAttached(IElement* element) = 0;
    /// It no longer serves `element`.
    virtual HRESULT OnDetached(IElement* element) = 0;
};

/// The process-wide list of client behaviours. It may be used on any thread.
struct IBehaviorManager : IObject {
    static constexpr GUID iid{0x3C28DFFA, 0x892F, 0x4112, {0xAC, 0xA9, 0x61, 0xD1, 0x50, 0x87, 0xB2, 0x80}};

    /// Holds `behavior` and offers it by name, ahead of earlier registrations and of the product behaviours.
    virtual HRESULT RegisterBehavior(IClientBehavior* behavior) = 0;
    /// Undoes the oldest registration of `behavior`, if any. Elements that it already serves keep it.
    virtual HRESULT UnregisterBehavior(IClientBehavior* behavior) = 0;
};

} // namespace pelorid
