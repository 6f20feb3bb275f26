#pragma once

// The objects through which sinks read the engine's event records. Each is made as a `CTemporary` around one sink call.

#include "api/events.h"
#include "api/methods.h"
#include "pelorid/element/element_object.h"

#include "pelorid/codes.h"

namespace pelorid {

template <class Interface, class Record>
class CEventInfo : public CObject<Interface> {
public:
    explicit CEventInfo(Record& record) : record_(record) {}

protected:
    UINT SinkingBit() const { return record_.command & event_flag::sinking; }
    /// The handled flag stays in it.
    UINT Command() const { return record_.command & ~event_flag::sinking; }

    Record& record_;
};

class CDataEventInfoImpl : public CEventInfo<IDataEventInfo, api::data_arrived_params> {
public:
    using CEventInfo::CEventInfo;

    const BYTE* GetData() override { return record_.data; }
    UINT GetDataLength() override { return record_.size; }
    UINT GetDataType() override { return record_.type; }
};

class CDrawEventInfoImpl : public CEventInfo<IDrawEventInfo, api::draw_params> {
public:
    using CEventInfo::CEventInfo;

    HDC GetDC() override { return record_.dc; }
    const RECT* GetDrawArea() override { return &record_.area; }
    UINT GetDrawLayer() override { return record_.layer; }
    UINT IsSinking() override { return 0; }
};

class CFocusEventInfoImpl : public CEventInfo<IFocusEventInfo, api::focus_params> {
public:
    using CEventInfo::CEventInfo;

    BOOL IsNotCommand1() override { return Command() != focus_code::gained; }
    BOOL IsNotCommand0() override { return Command() != focus_code::lost; }
    BOOL IsByMouse() override { return record_.by_mouse; }
    UINT IsSinking() override { return SinkingBit(); }
    UINT GetCommand() override { return record_.command; }
    void Cancel() override { record_.cancel = TRUE; }
};

class CKeyEventInfoImpl : public CEventInfo<IKeyEventInfo, api::key_params> {
public:
    using CEventInfo::CEventInfo;

    BOOL IsAltDown() override { return (record_.keys & key_state::alt) != 0; }
    BOOL IsControlDown() override { return (record_.keys & key_state::control) != 0; }
    BOOL IsChar() override { return Command() == key_code::character; }
    BOOL IsKeyDown() override { return Command() == key_code::down; }
    BOOL IsKeyUp() override { return Command() == key_code::up; }
    BOOL IsShiftOnly() override { return record_.keys == key_state::shift; }
    UINT IsSinking() override { return SinkingBit(); }
    UINT GetKeyCode() override { return record_.key; }
    UINT GetKeyState() override { return record_.keys; }
    UINT GetCommand() override { return record_.command; }
};

class CMethodEventInfoImpl : public CEventInfo<IMethodEventInfo, api::method_params> {
public:
    using CEventInfo::CEventInfo;

    UINT GetMethodId() override { return record_.kind; }
};

class CMouseEventInfoImpl : public CEventInfo<IMouseEventInfo, api::mouse_params> {
public:
    using CEventInfo::CEventInfo;

    BOOL HasButton4() override { return (record_.buttons & mouse_button::middle) != 0; }
    BOOL HasButton1() override { return (record_.buttons & mouse_button::left) != 0; }
    BOOL IsLeftButton() override { return record_.buttons == mouse_button::left; }
    BOOL IsMiddleButton() override { return record_.buttons == mouse_button::middle; }
    BOOL IsDoubleClick() override { return Command() == mouse_code::double_click; }
    BOOL IsRightButton() override { return record_.buttons == mouse_button::right; }
    BOOL IsShiftOnly() override { return record_.keys == key_state::shift; }
    UINT IsSinking() override { return SinkingBit(); }
    UINT GetButtons() override { return record_.buttons; }
    UINT GetCursorType() override { return record_.cursor; }
    UINT GetKeyState() override { return record_.keys; }
    const POINT* GetDocumentPosition() override { return &record_.document_position; }
    const POINT* GetPosition() override { return &record_.position; }
    void SetCursorType(UINT type) override { record_.cursor = type; }

    HRESULT GetDragOverElement(IElement** out) override {
        const HRESULT result = CheckOutPointer(out, L"pelorid::CMouseEventInfoImpl::GetDragOverElement(90) : ");
        if (FAILED(result))
            return result;
        return record_.dragging ? CElementImpl::CreateObject(out, record_.dragging, nullptr) : S_FALSE;
    }
};

class CScrollEventInfoImpl : public CEventInfo<IScrollEventInfo, api::scroll_params> {
public:
    using CEventInfo::CEventInfo;

    UINT GetCommand() override { return Command(); }
    UINT IsSinking() override { return SinkingBit(); }
    int GetPosition() override { return record_.position; }
    BOOL IsVertical() override { return record_.vertical; }
};

/// Keeps copies, since an event may be delivered after its record has gone.
template <class... MoreInterfaces>
class CBehaviorEventInfo : public CObject<IBehaviorEventInfo, MoreInterfaces...> {
public:
    CBehaviorEventInfo(UINT command, UINT reason) : command_(command), reason_(reason) {}

    UINT GetCommand() override { return command_ & ~event_flag::sinking; }
    UINT GetReason() override { return reason_; }
    BOOL IsSinking() override { return (command_ & event_flag::sinking) != 0; }

private:
    const UINT command_;
    const UINT reason_;
};

using CBehaviorEventInfoImpl = CBehaviorEventInfo<>;

class CAsyncEventInfoImpl : public CBehaviorEventInfo<IAsyncEventInfo> {
public:
    CAsyncEventInfoImpl(UINT command, UINT reason, void* context)
        : CBehaviorEventInfo(command, reason), context_(context) {}

    void* GetContext() override { return context_; }

private:
    void* const context_;
};

} // namespace pelorid
