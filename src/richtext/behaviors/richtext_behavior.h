#pragma once

#include "dom/behavior/event_handler.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/editor.h"
#include "richtext/editing/table_rulers.h"
#include "tool/value.h"

namespace richtext {

class tools_behavior;

/// The text that the element's value is.
enum class text_mode : int { formatted = 0, plain = 1, plain_wrapped = 2 };

/// The editor of formatted text inside an element: it lays the document out at the element's size, paints it as the
/// element's content, and turns the element's events into edits. The page hears of it through behaviour events: the
/// caret's context changed, the value changed, and whether there is something to undo.
class richtext_behavior : public behavior::event_handler, public editor {
public:
    static constexpr std::string_view behavior_name = "richtext";

    richtext_behavior();
    ~richtext_behavior() override;

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return behavior::control_type::richtext; }
    bool is_focusable(dom::element&) override { return true; }

    void on_attached(view::view& view, dom::element& element) override;
    void on_detached(view::view&, dom::element&) override;

    bool on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) override;
    bool on_scroll(view::view& view, dom::element& element, view::scroll_event& event) override;
    bool on_command(view::view& view, dom::element& element, view::command_event& event) override;
    bool on_focus(view::view& view, dom::element& element, view::focus_event& event) override;
    bool on_key(view::view& view, dom::element& element, view::key_event& event) override;
    bool on_mouse(view::view& view, dom::element& element, view::mouse_event& event) override;
    bool on_timer(view::view& view, dom::element& element, int timer_id) override;
    bool on_data_arrived(view::view& view, dom::element& element, view::data_request& request) override;
    void on_size(view::view& view, dom::element& element) override;
    bool on_script_call(view::view& view, dom::element& element, std::string_view name,
                        std::span<const tool::value> arguments, tool::value& result) override;
    /// During a call by name: the origin of the page script that makes it, or null for the host.
    const view::origin* calling_origin() const { return script_caller(); }

    bool max_intrinsic_width(view::view& view, dom::element& element, int& pixels) override;
    bool min_intrinsic_width(view::view& view, dom::element& element, int& pixels) override;
    bool height_at_width(view::view& view, dom::element& element, int& pixels) override;
    bool intrinsic_height(view::view& view, dom::element& element, int& pixels) override;

    bool get_scroll_info(view::view& view, dom::element& element, dom::scroll_info& info) override;
    bool set_scroll_pos(view::view& view, dom::element& element, gfx::point position, bool smooth) override;
    bool draw_content(view::view& view, dom::element& element, gfx::graphics& surface, const gfx::rect& area) override;

    bool set_value(dom::element& element, const tool::value& value) override;
    bool get_value(dom::element& element, tool::value& value) override;
    bool get_shown_text(dom::element& element, tool::ustring& text) override;
    bool caret_rect(view::view& view, dom::element& element, gfx::rect& caret) override;

    richtext::text_mode text_mode() const { return text_mode_; }
    bool rulers_shown() const { return rulers_.shown(); }
    /// Takes or gives back the rulers' room, and repaints.
    void show_rulers(bool shown);
    /// Null while detached.
    dom::element* host_element() const { return element_; }

    /// The formats at the caret, as the commands' states show them; worked out again after each change.
    const block_formats& cached_block_formats();
    const inline_formats& cached_inline_formats();

    /// A map from URL to the resource entries that a load by script hands over; undefined after the load.
    void set_pending_resources(tool::value resources) { pending_resources_ = std::move(resources); }

    /// Hooks up the tool bar that the "toolbar" attribute names, if it is shown.
    void attach_toolbar(view::view& view);
    /// Of the context menu that is about to open.
    bool setup_context_menu(dom::behavior_event& event);

    /// The element's value, which replaces the document.
    virtual bool load_text(std::wstring_view text);
    virtual bool content_text(tool::ustring& text) const;

    /// Behaviour event 4, posted, with the reason given.
    void post_value_changed(view::view& view, int reason);
    /// Behaviour event 3, sent at once; answers whether it was handled.
    bool send_value_changing(view::view& view, int reason);

    /// A resource that the document asked for, as it arrives.
    bool resource_arrived(const view::data_request& request);

    // What the editor asks of its host.

    bool is_editable() const override;
    bool request_resource(const tool::string& url, view::data_kind kind,
                          const tool::string& markup_source = {}) override;
    /// The acting code's, else the sheet's that named the editor, else the markup's that made the element
    /// (`view::handed_source`).
    tool::string handed_source() const override;
    /// Judged by the origin as which the content that named the image asks for it (`requested_as`).
    bool may_name_image(const tool::string& url, const tool::string& given_by) const override;
    /// For the script that calls, else the code that acts (`view::actor`); the user and the host have every image.
    bool may_give_image(const tool::string& url) const override;
    gfx::pixel_budget* image_budget() const override;
    void invalidate(const gfx::rect& area) override;
    void laid_out(std::int64_t runs) override;
    void set_timer(int id, unsigned milliseconds) override;
    void set_cursor(css::cursor cursor) override { editor_cursor_ = cursor; }
    void scroll_changed(gfx::point position, gfx::size content_size) override;
    bool allows_clipboard_images() const override;
    void content_changed() override;
    void modified_changed(bool modified) override;
    void caret_context_changed(bool forced) override;
    bool height_follows_content() const override;
    int extra_area_at(gfx::point point) const override;

    // The rulers' share of the area.

    void set_view_size(gfx::size outer) override;
    void paint(gfx::graphics& surface, const gfx::rect& area) override;
    void refresh() override;

protected:
    view::view* element_view() const;
    void set_text_mode(richtext::text_mode mode) { text_mode_ = mode; }
    /// Has the element measured again, as a change of content does.
    void request_remeasure(view::view& view, bool relayout);

private:
    void refresh_toolbar();
    /// The origin as which what `markup_source` gave the document asks for a resource, as `request_resource` makes
    /// the request: the least (`view::origin::least`) of that of the markup or code that gave it, else of the sheet
    /// that named the editor, and that of the markup of the element. None while the element is in no document.
    std::optional<view::origin> requested_as(const tool::string& markup_source) const;

    dom::element* element_ = nullptr;
    table_rulers rulers_{*this};
    std::optional<block_formats> block_formats_;
    std::optional<inline_formats> inline_formats_;
    tool::handle<tools_behavior> toolbar_;
    richtext::text_mode text_mode_ = richtext::text_mode::formatted;
    std::vector<tool::ustring> object_names_;
    selection_mode reported_mode_ = selection_mode::none;
    bool has_reported_ = false;
    /// The resources that a load by script hands over, for the length of that load.
    tool::value pending_resources_;
    int measured_width_ = 0;
    int grown_height_ = 0;
    gfx::size content_size_;
    css::cursor editor_cursor_ = css::cursor::unset;
};

} // namespace richtext
