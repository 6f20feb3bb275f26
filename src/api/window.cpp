#include "api/window.h"

#include "api/acting_origin.h"
#include "api/callback_bridge.h"
#include "builtin_behaviors/selection/htmlarea.h"
#include "css/cascade/master_sheet.h"
#include "gfx/bitmap_graphics.h"
#include "platform/options.h"
#include "tool/eval/budget.h"
#include "tool/narrow_url.h"
#include "view/host/hwnd_registry.h"
#include "view/host/window_proc.h"

namespace api {
namespace {

using view::host_view;

/// Whether the caller may act on the window's document as a whole: a behaviour only on one that it reaches.
bool may_reach_document(host_view& view) {
    dom::element* const root = view.root_element();
    return !root || may_reach(*root);
}

/// Runs `body(view)` with the window's view locked. The view is held, since a host that is called meanwhile may destroy
/// the window. To a behaviour, a window whose document it may not reach is no window.
template <typename Result, typename Body>
Result with_window(HWND window, Result without_view, Body body) {
    const tool::handle<host_view> view = view::hwnd_registry::instance().find_view(window);
    if (!view || !may_reach_document(*view))
        return without_view;
    const tool::critical_section_guard locked(view->lock);
    const tool::eval::script_pass pass;
    return body(*view);
}

/// Stores the element that `find(view)` answers, or null when the caller may not reach it. The view is checked before
/// the out pointer.
template <typename Find>
result get_element(HWND window, element_handle* out, Find find) {
    return with_window(window, invalid_window, [&](host_view& view) {
        if (!out)
            return invalid_parameter;
        *out = reachable(find(view));
        return ok;
    });
}

dom::element* find_by_uid(dom::element* element, std::uint32_t uid) {
    if (!element || static_cast<std::uint32_t>(element->uid) == uid)
        return element;
    for (int i = element->child_count() - 1; i >= 0; --i) {
        if (dom::element* const found = find_by_uid(element->children[i], uid))
            return found;
    }
    return nullptr;
}

dom::element* body_of(host_view& view) {
    return view.root_element() ? view.root_element()->body() : nullptr;
}

behavior::htmlarea* editing_handler(const dom::element* body) {
    return body ? dynamic_cast<behavior::htmlarea*>(body->find_behavior(behavior::htmlarea::behavior_name)) : nullptr;
}

/// Null unless a range of the document is selected.
behavior::htmlarea_selection* selected_range(host_view& view) {
    behavior::htmlarea* const handler = editing_handler(body_of(view));
    return handler && handler->selection().is_range() ? &handler->selection() : nullptr;
}

/// Paints over a copy of the target's pixels, because the engine writes rows bottom-up and the target's may not be.
bool render_through(gfx::bitmap& copy, host_view& view, HBITMAP target) {
    const gfx::window_dc screen;
    const auto rows = static_cast<UINT>(copy.size().height);
    BITMAPINFO format = copy.info();
    if (!copy.valid() || !GetDIBits(screen.get(), target, 0, rows, copy.pixels(), &format, DIB_RGB_COLORS))
        return false;
    {
        gfx::bitmap_graphics surface(copy);
        view.paint(surface, copy.bounds());
    }
    if (auto* const with_alpha = dynamic_cast<gfx::argb_bitmap*>(&copy))
        with_alpha->to_premultiplied();
    return SetDIBits(screen.get(), target, 0, rows, copy.pixels(), &copy.info(), DIB_RGB_COLORS) != 0;
}

} // namespace

LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
    return view::window_proc(window, message, wparam, lparam, handled);
}

// ---- Listening ----

void window_set_callback(HWND window, host_callback callback, void* user_data) {
    with_window(window, false, [&](host_view& view) {
        view.notify_callback = callback;
        view.notify_data = user_data;
        return true;
    });
}

result window_attach_event_handler(HWND window, element_procedure procedure, void* tag, std::uint32_t subscription) {
    return with_window(window, invalid_window, [&](host_view& view) {
        if (!procedure || subscription == 0)
            return invalid_parameter;
        view.attach_window_handler(*tool::make_handle<callback_bridge>("", procedure, tag, subscription));
        return ok;
    });
}

// ---- Loading ----

bool window_load_file(HWND window, const wchar_t* url_or_path) {
    return with_window(window, false, [&](host_view& view) { return view.load_url(tool::ustring(url_or_path)); });
}

bool window_load_html(HWND window, const BYTE* bytes, std::uint32_t size) {
    return window_load_html_with_base(window, bytes, size, L"");
}

bool window_load_html_with_base(HWND window, const BYTE* bytes, std::uint32_t size, const wchar_t* base_url) {
    return base_url && with_window(window, false, [&](host_view& view) {
               return view.load_html({bytes, bytes ? size : 0}, tool::narrow_url(base_url));
           });
}

bool window_data_ready(HWND window, const wchar_t*, const BYTE* bytes, std::uint32_t size) {
    return with_window(window, false, [&](host_view& view) {
        if (!bytes || size == 0 || !view.served_request)
            return false;
        *view.served_request = tool::byte_array(bytes, bytes + size);
        return true;
    });
}

bool window_set_media_type(HWND window, const wchar_t* media_type) {
    return media_type && with_window(window, false, [&](host_view& view) {
               view.set_media(tool::string::from_wide(media_type));
               return true;
           });
}

bool append_master_css(const char* css, std::uint32_t size) {
    if (!css || size == 0)
        return false;
    css::set_master_style_sheet_text({css, size});
    return true;
}

// ---- Elements ----

result window_get_root_element(HWND window, element_handle* out) {
    return get_element(window, out, [](host_view& view) { return view.root_element(); });
}

result window_get_focus_element(HWND window, element_handle* out) {
    return get_element(window, out, [](host_view& view) { return view.focus_element(); });
}

result window_find_element(HWND window, POINT point, element_handle* out) {
    return get_element(window, out, [&](host_view& view) { return view.element_at_point(gfx::from_win32(point)); });
}

result window_get_element_by_uid(HWND window, std::uint32_t uid, element_handle* out) {
    if (!out)
        return invalid_parameter;
    const result searched =
        get_element(window, out, [&](host_view& view) { return find_by_uid(view.root_element(), uid); });
    return searched == ok && !*out ? operation_failed : searched;
}

// ---- Layout and painting ----

int window_get_min_width(HWND window) {
    return with_window(window, 0, [](host_view& view) { return view.min_width(); });
}

int window_get_min_height(HWND window, int width) {
    return with_window(window, 0, [&](host_view& view) { return view.min_height_at(width); });
}

bool window_update(HWND window) {
    return with_window(window, false, [](host_view& view) {
        view.flush();
        return true;
    });
}

bool window_render_to_bitmap(HWND window, HBITMAP bitmap) {
    return with_window(window, false, [&](host_view& view) {
        BITMAP description{};
        GetObjectW(bitmap, sizeof description, &description);
        const gfx::size extent{description.bmWidth, description.bmHeight};
        switch (description.bmBitsPixel) {
        case 24: return render_through(*tool::make_handle<gfx::dib_bitmap>(extent), view, bitmap);
        case 32: return render_through(*tool::make_handle<gfx::argb_bitmap>(extent), view, bitmap);
        default: return false;
        }
    });
}

// ---- Selection ----

void window_set_editing(HWND window, std::uint32_t mode) {
    with_window(window, false, [&](host_view& view) {
        const tool::handle<dom::element> body = body_of(view);
        if (!body)
            return false;
        behavior::htmlarea* const handler = editing_handler(body);
        if (mode == editing_mode::off) {
            if (handler)
                body->detach_behavior(view, *handler);
            return true;
        }
        if (!handler)
            body->attach_behavior(view, *tool::make_handle<behavior::htmlarea>());
        if (mode == editing_mode::read_only)
            body->store_state(dom::element_state::read_only);
        else
            body->erase_state(dom::element_state::read_only);
        return true;
    });
}

bool window_has_selection(HWND window) {
    return with_window(window, false, [](host_view& view) { return selected_range(view) != nullptr; });
}

const char* window_get_selected_html(HWND window, std::uint32_t* size) {
    static tool::byte_array markup;
    return with_window<const char*>(window, nullptr, [&](host_view& view) {
        markup.clear();
        if (const auto* selection = selected_range(view))
            selection->copy_html(markup);
        if (size)
            *size = static_cast<std::uint32_t>(markup.size());
        markup.push(0);
        return reinterpret_cast<const char*>(markup.data());
    });
}

bool window_copy_selection(HWND window) {
    return with_window(window, false, [](host_view& view) {
        const auto* selection = selected_range(view);
        return selection && selection->copy_text();
    });
}

// ---- Options ----

bool set_option(HWND window, std::uint32_t option, std::uint32_t value) {
    switch (option) {
    case html_option::smooth_scrolling:
        return with_window(window, false, [&](host_view& view) {
            view.smooth_scrolling = value != 0;
            return true;
        });
    case html_option::connect_timeout: platform::options.connect_timeout = static_cast<int>(value); return true;
    case html_option::untrusted_certificate:
        platform::options.certificate_policy = static_cast<int>(value);
        return true;
    case html_option::font_quality:
        if (value > static_cast<std::uint32_t>(platform::font_quality::cleartype))
            return false;
        platform::options.fonts = static_cast<platform::font_quality>(value);
        return true;
    default: return false;
    }
}

} // namespace api
