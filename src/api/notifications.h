#pragma once

// What a view tells its host. Notifications are sent on the window's thread with the view lock held, to the view's
// `host_callback` or else as WM_NOTIFY to the parent window.

#include "api/events.h"

#include "pelorid/messages.h"

namespace api {

inline constexpr UINT nc_create_control = 0xB00;    ///< `control_notification`.
inline constexpr UINT nc_load_data = 0xB01;         ///< `load_data_notification`.
inline constexpr UINT nc_control_created = 0xB02;   ///< `control_notification`.
inline constexpr UINT nc_data_loaded = 0xB03;       ///< `data_loaded_notification`.
inline constexpr UINT nc_document_complete = 0xB04; ///< The header alone.
inline constexpr UINT nc_destroy_control = 0xB06;   ///< `destroy_control_notification`.
inline constexpr UINT nc_attach_behavior = 0xB07;   ///< `attach_behavior_notification`.
inline constexpr UINT nc_behaviors_changed = pelorid::BehaviorsChangedNotification::code;
inline constexpr UINT nc_document_parsed = 0xB0A; ///< The header alone.

/// The head of every record: the view's window, its control id and the code.
using notification = NMHDR;

/// Receives a view's notifications; `message` is WM_NOTIFY.
using host_callback = LRESULT (*)(UINT message, WPARAM control_id, notification* record, void* user_data);

/// Stored as the control window by a host that has dealt with the element and wants nothing more done.
inline const HWND no_control_wanted = reinterpret_cast<HWND>(1);

struct control_notification {
    notification header;
    element_handle element;
    HWND parent;
    HWND control; ///< Out for `nc_create_control`: a window, null or `no_control_wanted`.
    std::uint64_t reserved;
};
static_assert(offsetof(control_notification, control) == 40 && sizeof(control_notification) == 56);

/// Bytes in `data`, or given to `window_data_ready` during the call, serve the request. Without any, a non-zero answer
/// fails it and zero lets the engine load it.
struct load_data_notification {
    notification header;
    const wchar_t* url;
    const BYTE* data;   ///< Out.
    std::uint32_t size; ///< Out.
    std::uint32_t type; ///< A `data_type`.
    element_handle requester;
    element_handle initiator;
};
static_assert(offsetof(load_data_notification, type) == 44 && offsetof(load_data_notification, initiator) == 56);

struct data_loaded_notification {
    notification header;
    const wchar_t* url;
    const BYTE* data; ///< Never null.
    std::uint32_t size;
    std::uint32_t type; ///< A `data_type`.
    std::uint32_t status;
};
static_assert(offsetof(data_loaded_notification, status) == 48 && sizeof(data_loaded_notification) == 56);

struct destroy_control_notification {
    notification header;
    std::uint64_t reserved;
    HWND control; ///< The engine destroys the window afterwards unless the host changes this field.
};
static_assert(offsetof(destroy_control_notification, control) == 32);

struct attach_behavior_notification {
    notification header;
    element_handle element;
    const char* name;
    element_procedure procedure; ///< Out; null attaches nothing.
    void* tag;                   ///< Out.
    std::uint32_t subscription;  ///< Out: `event_group` bits.
    /// Out: non-zero for a behaviour of the module itself, which answers the scripts of served pages too. Those of
    /// the host answer local pages alone.
    std::uint32_t built_in;
};
static_assert(offsetof(attach_behavior_notification, subscription) == 56 &&
              offsetof(attach_behavior_notification, built_in) == 60 && sizeof(attach_behavior_notification) == 64);

using behaviors_changed_notification = pelorid::BehaviorsChangedNotification;

} // namespace api
