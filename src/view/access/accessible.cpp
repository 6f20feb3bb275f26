#include "view/access/accessible.h"

#include "view/access/accessible_object.h"
#include "view/access/element_traits.h"
#include "view/events.h"

#include <objbase.h>

namespace view {
namespace {

/// A menu item or a tooltip: all its text is its name. Its children are those of its element, such as a submenu.
class caption_object final : public accessible_object {
public:
    using accessible_object::accessible_object;

private:
    std::optional<tool::ustring> name() override { return element().inner_text(); }
};

/// The text between two inline elements of a text block, which is the object's element.
class text_run_object final : public accessible_object {
public:
    text_run_object(dom::element& container, gfx::span positions)
        : accessible_object(container), positions_(positions) {}

private:
    HRESULT parent(IDispatch*& out) override {
        out = accessible_for(element());
        return S_OK;
    }
    accessible_object* parent_object() override { return static_cast<accessible_object*>(accessible_for(element())); }
    long number_in(accessible_object&) override {
        const std::vector<text_piece> pieces = text_pieces(element());
        const auto found = std::ranges::find_if(pieces, [&](const text_piece& piece) {
            return !piece.element && piece.positions.first == positions_.first;
        });
        return found == pieces.end() ? 0 : static_cast<long>(found - pieces.begin()) + 1;
    }
    long child_count() override { return 0; }
    std::optional<tool::handle<dom::element>> addressed_child(long) override { return std::nullopt; }
    HRESULT child(long, IDispatch*&) override { return E_INVALIDARG; }
    std::optional<tool::ustring> name() override { return text_at(element(), positions_); }
    long role() override { return ROLE_SYSTEM_STATICTEXT; }
    gfx::rect box_in_view(long, dom::element&) override { return text_box_in_view(element(), positions_); }

    gfx::span positions_;
};

/// The run of a text block's text that lies under a point of the view, as the block's object numbers its children. A
/// control's text is a part of the control: the control answers for it.
IAccessible* run_at(dom::element& container, gfx::point point) {
    if (container.children.empty() || !is_plain_element(container))
        return nullptr;
    const std::optional<text_piece> piece = text_piece_at(container, point);
    return piece ? new text_run_object(container, piece->positions) : nullptr;
}

/// A text block. Plain text is its name; text with inline elements is divided among its children.
class text_container_object final : public accessible_object {
public:
    using accessible_object::accessible_object;

private:
    std::vector<text_piece> pieces() {
        return element().children.empty() ? std::vector<text_piece>() : text_pieces(element());
    }

    long child_count() override { return static_cast<long>(pieces().size()); }

    HRESULT child(long id, IDispatch*& out) override {
        const std::optional<text_piece> piece = piece_at(id);
        if (!piece)
            return E_INVALIDARG;
        out = piece->element ? accessible_for(*piece->element) : new text_run_object(element(), piece->positions);
        return S_OK;
    }

    /// A run of text answers as its own object does, which is for the text block.
    std::optional<tool::handle<dom::element>> addressed_child(long number) override {
        const std::optional<text_piece> piece = piece_at(number);
        if (!piece)
            return std::nullopt;
        return tool::handle<dom::element>(piece->element ? piece->element : &element());
    }

    /// A run of text is shown where its letters are.
    gfx::rect box_in_view(long number, dom::element& addressed) override {
        const std::optional<text_piece> piece = number == CHILDID_SELF ? std::nullopt : piece_at(number);
        return piece && !piece->element ? text_box_in_view(element(), piece->positions)
                                        : addressed.border_box_in_view();
    }

    long number_of(const dom::element& child) override {
        const std::vector<text_piece> all = pieces();
        const auto found = std::ranges::find(all, &child, &text_piece::element);
        return found == all.end() ? 0 : static_cast<long>(found - all.begin()) + 1;
    }

    std::optional<text_piece> piece_at(long number) {
        const std::vector<text_piece> all = pieces();
        if (number < 1 || number > std::ssize(all))
            return std::nullopt;
        return all[static_cast<std::size_t>(number - 1)];
    }

    /// A block that divides its text among children is named by all of it where it is one thing, such as a link.
    std::optional<tool::ustring> name() override {
        if (element().children.empty())
            return element().text();
        return is_named_by_text(element()) ? accessible_name(element()) : std::nullopt;
    }

    IAccessible* part_at(gfx::point point) override { return run_at(element(), point); }
};

/// A combo box: its children are those of its element but for the button that drops its list down, which the combo box
/// itself stands for.
class combo_box_object final : public accessible_object {
public:
    using accessible_object::accessible_object;

private:
    std::vector<dom::element*> parts() {
        std::vector<dom::element*> all;
        for (dom::element* const child : element().children) {
            if (!child || !is_combo_box_arrow(*child))
                all.push_back(child);
        }
        return all;
    }

    long child_count() override { return static_cast<long>(parts().size()); }

    std::optional<tool::handle<dom::element>> addressed_child(long number) override {
        const std::vector<dom::element*> all = parts();
        if (number < 1 || number > std::ssize(all))
            return std::nullopt;
        return tool::handle<dom::element>(all[static_cast<std::size_t>(number - 1)]);
    }

    long number_of(const dom::element& child) override {
        const std::vector<dom::element*> all = parts();
        const auto found = std::ranges::find(all, &child);
        return found == all.end() ? 0 : static_cast<long>(found - all.begin()) + 1;
    }
};

/// Whether the element's object is a text container. A style sheet is kept as text but is not text that the document
/// shows, as a script is not.
bool holds_text_runs(dom::element& element) {
    if (is_secret(element) || !element.is_text_block() || element.tag == html::tag::style)
        return false;
    const long role = accessible_role(element);
    return role != ROLE_SYSTEM_MENUITEM && role != ROLE_SYSTEM_TOOLTIP;
}

} // namespace

IAccessible* accessible_for(dom::element& element) {
    if (holds_text_runs(element))
        return new text_container_object(element);
    if (!is_secret(element)) {
        const long role = accessible_role(element);
        if (role == ROLE_SYSTEM_MENUITEM || role == ROLE_SYSTEM_TOOLTIP)
            return new caption_object(element);
    }
    if (element.control_type() == behavior::control_type::dropdown)
        return new combo_box_object(element);
    return new accessible_object(element);
}

IAccessible* accessible_at(dom::element& element, gfx::point point) {
    IAccessible* const run = holds_text_runs(element) ? run_at(element, point) : nullptr;
    return run ? run : accessible_for(element);
}

LRESULT answer_get_object(dom::element& element, WPARAM wparam, bool may_start_com) {
    IAccessible* const object = accessible_for(element);
    LRESULT answer = LresultFromObject(__uuidof(IAccessible), wparam, object);
    if (static_cast<HRESULT>(answer) == CO_E_NOTINITIALIZED && may_start_com) {
        CoInitialize(nullptr);
        answer = LresultFromObject(__uuidof(IAccessible), wparam, object);
    }
    object->Release();
    return answer;
}

void announce_to_accessibility(const dom::behavior_event& event) {
    dom::element* const subject = event.heir();
    if (event.sinking() || !subject)
        return;
    const auto announce = [&](DWORD what, LONG child) {
        if (const HWND window = subject->host_window(false))
            NotifyWinEvent(what, window, OBJID_WINDOW, child);
    };
    const bool is_menu = subject->tag == html::tag::menu;
    if (event.code() == behavior::event_code::popup_shown)
        announce(is_menu ? EVENT_SYSTEM_MENUPOPUPSTART : EVENT_OBJECT_SHOW, CHILDID_SELF);
    else if (event.code() == behavior::event_code::popup_hidden)
        announce(is_menu ? EVENT_SYSTEM_MENUPOPUPEND : EVENT_OBJECT_HIDE, CHILDID_SELF);
    else if (event.code() == behavior::event_code::menu_item_active)
        announce(EVENT_OBJECT_FOCUS, current_child_id);
}

} // namespace view
