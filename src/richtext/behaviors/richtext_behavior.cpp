/*
 * Ties the rich-text editor to the element it is attached to: routed events go into the editor,
 * and its timers, repaints, resource requests and notifications go out to the view. element_ is
 * set on attach and cleared on detach, so calls from the editor look up the view through
 * element_view() and skip the view's part without one. Text enters through load_text and leaves
 * through content_text, which a derived class can override. Posted change events come back to
 * on_behavior_event, which drops the cached formats and refreshes the tool bar. View sizes go
 * through set_view_size, which first takes off the rulers' share.
 */
#include "richtext/behaviors/richtext_behavior.h"

#include "css/values/url_attribute.h"
#include "dom/behavior/method_call.h"
#include "richtext/behaviors/script_methods.h"
#include "richtext/behaviors/tools_behavior.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/keyboard.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/mouse.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/selection.h"
#include "tool/chars.h"
#include "tool/eval/budget.h"
#include "view/actor.h"
#include "view/data_request.h"
#include "view/document.h"
#include "view/element_search.h"
#include "view/origin.h"
#include "view/view.h"

namespace richtext {
namespace {

using behavior::event_code;

/// The name under which the editor writes itself into the documents that it saves.
constexpr std::string_view generator = "k-drift:richtext";
/// The height of a view whose element grows with its content.
constexpr int unbounded_height = 0x7FFFFFF0;
// Loaded in place of an empty text, so that an emptied editor still holds a document with a body.
constexpr std::string_view blank_document = "<html><body></body></html>";

/// The item of a map under a string key. A missing key is added with an undefined item, which whoever handed the map
/// over sees afterwards, as callers of a load by script know it.
tool::value find_or_add_item(tool::value& map, tool::ustring key) {
    const tool::value name(std::move(key));
    tool::value item = map.find_item(name);
    if (item.is_undefined())
        map.set_item(name, {});
    return item;
}

html::attr attribute(std::string_view name) {
    return dom::attribute_name_atom(name);
}

bool is_intrinsic(const css::length& length) {
    return length.is_min_intrinsic() || length.is_max_intrinsic();
}

} // namespace

richtext_behavior::richtext_behavior() : editor(true, tool::string(generator)) {}

// The tool bar is attached to an element of its own and can outlive the editor, so it must forget
// its owner here.
richtext_behavior::~richtext_behavior() {
    if (toolbar_)
        toolbar_->release_owner(*this);
}

// Null before attaching, after detaching and while the element is in no view. A view that is not
// null also proves that element_ is set, which callers rely on.
view::view* richtext_behavior::element_view() const {
    return element_ ? element_->view() : nullptr;
}

void richtext_behavior::laid_out(std::int64_t runs) {
    // The editor's text costs its view as the runs of a text block's layout do.
    if (view::view* const view = element_view())
        view->boxes_laid_out += runs / tool::eval::runs_per_laid_out_box;
}

void richtext_behavior::on_attached(view::view& view, dom::element& element) {
    // Set before the rest, because the steps below use it: attach_toolbar reads its attributes,
    // and load_text takes the base URL from its document.
    element_ = &element;
    const dom::style& look = element.computed_style(view);
    style& own = default_style();
    // Family and size replace the editor's defaults just where the element's style has a value;
    // style, weight and colour are copied as they stand.
    if (!look.font_family.empty())
        own.font_family = look.font_family;
    if (look.font_size.is_set())
        own.font_size = look.font_size;
    own.font_style = look.font_style;
    own.font_weight = look.font_weight;
    own.color = look.color;

    const tool::ustring* ruler = element.attributes.find(attribute("ruler"));
    // A bare "ruler" attribute shows the rulers; a missing one or the value "off" hides them.
    rulers_.set_shown(ruler && *ruler != L"off");
    if (const view::document* page = element.document()) {
        const tool::string sheet =
            css::resolve_url_attribute(element.attributes, page->location.to_string(), attribute("content-style"));
        if (!sheet.empty())
            request_resource(sheet, view::data_kind::style_sheet, view::foreign_source(*page, element.markup_source()));
    }
    // The type "textarea" gives this behaviour a plain-text mode as well; with another type the
    // mode stays as it was.
    if (tool::same_ignoring_case(element.attributes.get(html::attr::type).view(), "textarea"))
        text_mode_ = element.attributes.get(attribute("wrap")) == L"off" ? text_mode::plain : text_mode::plain_wrapped;
    attach_toolbar(view);
    // Comes after the default style and the text mode, so that the text is loaded under both. The
    // load is virtual: a plain-text editor reads the attribute as plain text here.
    set_value(element, tool::value(element.attributes.get(html::attr::value)));
    request_remeasure(view, height_follows_content());
}

void richtext_behavior::on_detached(view::view& view, dom::element& element) {
    // The caret's timer is stopped while the element is still known; once element_ is null,
    // set_timer no longer finds a view to stop it in.
    view.stop_element_timer(element, 0);
    element_ = nullptr;
}

void richtext_behavior::request_remeasure(view::view& view, bool relayout) {
    view.updates.schedule(view, element_, relayout);
}

// ---- Routed events ----

bool richtext_behavior::on_behavior_event(view::view&, dom::element&, dom::behavior_event& event) {
    if (event.is(event_code::context_menu_opening))
        return setup_context_menu(event);
    // Both caches describe the text around the caret, so either event makes them stale. They are
    // dropped before the tool bar is refreshed, or it could be given the old states. The answer
    // stays false, which leaves the event to other handlers.
    if (event.is(event_code::text_selection_changed) || event.is(event_code::value_changed)) {
        block_formats_.reset();
        inline_formats_.reset();
        refresh_toolbar();
    }
    return false;
}

bool richtext_behavior::on_command(view::view& view, dom::element& element, view::command_event& event) {
    if (!event.is(view::command_code::execute) || !event.target)
        return false;
    const command_name* command = find_command_name(event.target->attributes.get(html::attr::command).view());
    if (!command)
        return false;
    // A command name without a code is the ruler toggle, which is done here and does not go
    // through the executor.
    if (!command->code) {
        show_rulers(!rulers_shown());
        refresh_toolbar();
        return true;
    }
    // Running a command can raise events whose handlers remove the element; the handle keeps it
    // alive for the set_focus call that follows.
    const tool::handle<dom::element> held = &element;
    // The command carries the origin on whose behalf it runs, worked out from the element that
    // triggered it. If none can be told, the command does not run. The argument points at this
    // local, which lives until execute returns.
    const std::optional<view::origin> issuer = view::command_issuer(*event.target, element);
    if (!issuer)
        return false;
    command_argument argument;
    // A command that carries a format tag gets that tag's index among the document's formats as
    // its value.
    if (command->format_tag && document())
        argument.value = document()->format_index(tag(command->format_tag));
    argument.issuer = &*issuer;
    const bool done = execute(*this, *command->code, argument);
    view.set_focus(&element);
    // A command that a press runs must not lose the focus to the pressed element afterwards.
    view.focus_moved = true;
    return done;
}

void richtext_behavior::show_rulers(bool shown) {
    rulers_.set_shown(shown);
    // The outer size is the same as before; passing it through again lets the rulers take their
    // strips or give them back to the text.
    set_view_size(rulers_.outer_size());
    if (view::view* view = element_view())
        view->refresh_element_area(*element_);
}

// Filled on the first request after on_behavior_event has reset it, and left empty of formats
// without a document. The reference must not be kept beyond the next reset. The inline formats
// below work the same way.
const block_formats& richtext_behavior::cached_block_formats() {
    if (!block_formats_)
        block_formats_ = document() ? block_format_state(*this) : block_formats{};
    return *block_formats_;
}

const inline_formats& richtext_behavior::cached_inline_formats() {
    if (!inline_formats_)
        inline_formats_ = document() ? inline_format_tags(*this) : inline_formats{};
    return *inline_formats_;
}

// Runs on attach and again whenever the focus arrives, so that of several editors that name one
// tool bar the last one used owns it. If the selector is empty or finds nothing, the editor keeps
// the tool bar it had.
void richtext_behavior::attach_toolbar(view::view& view) {
    const tool::ustring selector = element_->attributes.get(attribute("toolbar"));
    if (selector.empty() || !element_->document())
        return;
    dom::element* bar = view::find_relative_element(element_->document(), selector.view(), true);
    if (!bar)
        return;
    // The selector may find another element than last time, so the former bar is released before a
    // new one is taken.
    if (toolbar_)
        toolbar_->release_owner(*this);
    behavior::event_handler* found = bar->find_behavior(tools_behavior::behavior_name);
    // A bar that already carries the tools behaviour, perhaps because another editor attached it,
    // is shared. The cast relies on the lookup by that behaviour's name.
    if (found) {
        toolbar_ = static_cast<tools_behavior*>(found);
    } else {
        toolbar_ = tool::make_handle<tools_behavior>();
        bar->attach_behavior(view, *toolbar_);
    }
    toolbar_->set_owner(this);
    toolbar_->update_command_states(view, *this);
}

void richtext_behavior::refresh_toolbar() {
    view::view* view = element_view();
    // A shared bar may belong to another editor by now, and must not show this one's states then.
    if (toolbar_ && toolbar_->owner() == this && view)
        toolbar_->update_command_states(*view, *this);
}

bool richtext_behavior::on_scroll(view::view&, dom::element&, view::scroll_event& event) {
    // An editor that grows with its content has nothing to scroll vertically, so the event is left
    // to the elements around it.
    if (!document() || (event.vertical && height_follows_content()))
        return false;
    scroll_by(event.vertical, event.code(), event.position);
    return true;
}

bool richtext_behavior::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    // Taking the tool bar comes first, so that it already belongs to this editor when the editor
    // itself learns of the focus.
    if (event.is_bubbling(view::focus_code::got)) {
        attach_toolbar(view);
        event.wants_input_method = true;
        return richtext::on_focus(*this, true, false);
    }
    if (!event.is_bubbling(view::focus_code::lost))
        return false;
    // A button of the tool bar that is pressed serves the editor, which keeps the keys and its caret. The element has
    // given up its focus state by now.
    if (event.reason == view::focus_reason::mouse && toolbar_ && toolbar_->owner() == this &&
        toolbar_->holds_button(event.target) && view.focus_element() == &element) {
        event.cancel = true;
        element.set_focus_state(view, false);
        return true;
    }
    return richtext::on_focus(*this, false, false);
}

bool richtext_behavior::on_key(view::view&, dom::element& element, view::key_event& event) {
    if (event.sinking())
        return false;
    // Typing can raise events whose handlers remove the element, so it is kept alive until the
    // editor returns.
    const tool::handle<dom::element> held = &element;
    return richtext::on_key(*this, event);
}

bool richtext_behavior::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    const view::mouse_code code = event.code();
    // The press takes the focus while it is still sinking, so the editor already has it when the
    // same press arrives again and places the caret.
    if (event.command == (static_cast<std::uint32_t>(view::mouse_code::down) | view::event_record::sinking_flag) &&
        !element.has_state(dom::element_state::focus))
        view.set_focus(&element, view::focus_reason::mouse);
    if (event.command & view::event_record::sinking_flag)
        return false;
    // Cleared for each event, so that the check further down sees just the cursor that this
    // event's handling asked for.
    editor_cursor_ = css::cursor::unset;
    // The capture keeps a drag coming to the editor after the pointer leaves the element. On
    // release it is given up just if this element still holds it.
    if (code == view::mouse_code::down)
        view.set_capture_element(&element);
    else if (code == view::mouse_code::up && view.capture_element() == &element)
        view.set_capture_element(nullptr);
    // A growing editor shows its full height, so the wheel is left for a container around it.
    if (code == view::mouse_code::wheel && height_follows_content())
        return false;
    const tool::handle<dom::element> held = &element;
    // The rulers are asked first. An empty answer passes the event on to the text; a value settles
    // it, even when it is false.
    const std::optional<bool> by_rulers = rulers_.on_mouse(code, event.buttons, event.position);
    const bool handled =
        by_rulers ? *by_rulers : richtext::on_mouse(*this, code, event.buttons, event.key_state, event.position);
    if (handled) {
        // A negative cursor means that none is chosen yet; one of 0 or more is kept.
        if (event.cursor < 0 && editor_cursor_ != css::cursor::unset)
            event.cursor = static_cast<int>(editor_cursor_);
        return true;
    }
    const css::cursor own = element.computed_style(view).cursor;
    event.cursor = own == css::cursor::unset ? 0 : static_cast<int>(own);
    return false;
}

/// The caret's timer is the element's timer 0; the page's own timers on the element are left to the page.
bool richtext_behavior::on_timer(view::view&, dom::element&, int timer_id) {
    return timer_id == 0 && editor::on_timer(caret_blink_timer);
}

bool richtext_behavior::on_data_arrived(view::view& view, dom::element&, view::data_request& request) {
    if (!resource_arrived(request))
        return false;
    // A sheet or an image can change the size of the content, so a full relayout is asked for.
    request_remeasure(view, true);
    return true;
}

bool richtext_behavior::resource_arrived(const view::data_request& request) {
    if (request.kind != view::data_kind::style_sheet && request.kind != view::data_kind::image)
        return false;
    const bool taken = set_style_data(request.url, request.kind, request.data);
    if (taken && document()) {
        // Styles worked out before the new data came are dropped first, so that what follows the
        // change notice is computed with it.
        document()->reset_styles();
        document_changed();
    }
    return taken;
}

void richtext_behavior::on_size(view::view& view, dom::element& element) {
    if (!element.is_visible())
        return;
    const bool grows = height_follows_content();
    // The size is set in up to two steps. The first lays the text out over the whole element,
    // which can bring up a scroll bar; the client area is then read again. Without rulers, an
    // element 300 wide with a bar of 17 is first laid out at 300 and then at 283. Reading the
    // client area first would miss a bar that this layout causes.
    set_view_size({element.width(), grows ? unbounded_height : element.height()});
    const gfx::rect client = element.scrollbar_client_rect(view);
    const gfx::size wanted = {client.width(), grows ? unbounded_height : client.height()};
    if (wanted != editor::view_size())
        set_view_size(wanted);
}

bool richtext_behavior::on_script_call(view::view& view, dom::element& element, std::string_view name,
                                       std::span<const tool::value> arguments, tool::value& result) {
    return call_script_method(*this, view, element, name, arguments, result);
}

// ---- Sizes ----

// The document's root stands in the editor with its margins and borders as well as its paddings (a plain-text root
// has margins of its own), so its content width is measured with all of them.

bool richtext_behavior::max_intrinsic_width(view::view&, dom::element&, int& pixels) {
    if (!root())
        return false;
    gfx::graphics surface;
    pixels = root()->outer_edges().horizontal() + root()->max_width(surface);
    return true;
}

bool richtext_behavior::min_intrinsic_width(view::view&, dom::element&, int& pixels) {
    if (!root())
        return false;
    gfx::graphics surface;
    pixels = root()->outer_edges().horizontal() + root()->min_width(surface);
    return true;
}

bool richtext_behavior::height_at_width(view::view&, dom::element&, int& pixels) {
    if (!document())
        return false;
    // Nothing is laid out here: the answer is the height at the width that the editor was last
    // given.
    pixels = document()->content_size().height;
    return true;
}

bool richtext_behavior::intrinsic_height(view::view& view, dom::element& element, int& pixels) {
    if (!document())
        return false;
    // A new layout is made just when the element's width differs from the one measured last, so
    // repeated questions at one width are cheap.
    if (element.width() != measured_width_) {
        set_view_size(element.scrollbar_client_rect(view).size());
        measured_width_ = element.width();
    }
    pixels = document()->content_size().height;
    return true;
}

// ---- Scrolling, painting and the value ----

bool richtext_behavior::get_scroll_info(view::view&, dom::element&, dom::scroll_info& info) {
    info.position = scroll_position();
    info.client = editor::view_size();
    // The size that scroll_changed stored last.
    info.extent = gfx::rect(content_size_);
    return true;
}

bool richtext_behavior::set_scroll_pos(view::view&, dom::element&, gfx::point position, bool) {
    scroll_to(position);
    return true;
}

bool richtext_behavior::draw_content(view::view&, dom::element&, gfx::graphics& surface, const gfx::rect& area) {
    // When the clip cannot be pushed, nothing is painted and nothing may be popped, yet the
    // drawing counts as done.
    if (!surface.push_clip(area))
        return true;
    paint(surface, area);
    surface.pop_clip();
    return true;
}

bool richtext_behavior::set_value(dom::element&, const tool::value& value) {
    return load_text(value.to_text());
}

bool richtext_behavior::get_value(dom::element&, tool::value& value) {
    tool::ustring text;
    if (!content_text(text))
        return false;
    value = tool::value(std::move(text));
    return true;
}

bool richtext_behavior::get_shown_text(dom::element&, tool::ustring& text) {
    if (!document())
        return false;
    // Plain text, even where content_text answers with markup.
    text = plain_text(*document());
    return true;
}

bool richtext_behavior::caret_rect(view::view&, dom::element&, gfx::rect& caret) {
    caret = to_view_rect(selection().caret_rect());
    return true;
}

bool richtext_behavior::load_text(std::wstring_view text) {
    // Relative addresses in the text are resolved against the page's location; without a document
    // the base is empty.
    const tool::string base = element_ && element_->document() ? element_->document()->location.to_string() : "";
    if (text.empty())
        return load_html_buffer(*this, blank_document, base, false);
    const tool::string bytes = tool::ustring(text).to_utf8();
    return load_html_buffer(*this, bytes.view(), base, true);
}

bool richtext_behavior::content_text(tool::ustring& text) const {
    if (!root())
        return false;
    // The value is markup in UTF-8, converted to the wide string that callers expect, and can be
    // loaded again through load_text.
    text = tool::ustring::from_utf8(fragment_html(*this).view());
    return true;
}

// ---- Notifications ----

void richtext_behavior::post_value_changed(view::view& view, int reason) {
    // element_ is used without a test, so a caller must come with the view of an attached element,
    // as content_changed does.
    view.post_behavior_event({element_, element_, event_code::value_changed, reason});
    // An editor that grows asks for a new layout just when its height differs from the one noted
    // last. If a new line takes it from 40 to 58, the page is laid out and 58 is noted; the next
    // letter on that line leaves 58 and costs no layout.
    if (element_->parent && height_follows_content() && document() &&
        document()->content_size().height != grown_height_) {
        request_remeasure(view, true);
        grown_height_ = document()->content_size().height;
    }
}

bool richtext_behavior::send_value_changing(view::view& view, int reason) {
    // Sent and not posted, so the handlers have run when this returns and the caller gets their
    // answer.
    dom::behavior_event event(element_, element_, event_code::value_changing, reason);
    return view.send_behavior_event(event);
}

// ---- What the editor asks of its host ----

bool richtext_behavior::is_editable() const {
    // The editor's own setting and the element's read-only and disabled states must all permit
    // editing. A detached editor cannot be edited.
    return editor::is_editable() && element_ && !behavior::is_read_only(*element_) && !behavior::is_disabled(*element_);
}

gfx::pixel_budget* richtext_behavior::image_budget() const {
    const view::view* const view = element_view();
    return view ? view->image_pixels.get() : nullptr;
}

tool::string richtext_behavior::handed_source() const {
    const view::document* const page = element_ ? element_->document() : nullptr;
    if (!page)
        return {};
    // An editor that a served sheet named acts with that sheet's origin, as a behaviour of the module does.
    return view::handed_source(*page, view::behavior_source(*element_, named_by.view()));
}

// Takes the lesser of two origins, that of whoever gave the reference and that of the element's
// markup, so that neither gains reach through the other. An empty source stands for named_by.
// Without a page or a known markup origin there is no answer.
std::optional<view::origin> richtext_behavior::requested_as(const tool::string& markup_source) const {
    const view::document* const page = element_ ? element_->document() : nullptr;
    const std::optional<view::origin> made = element_ ? view::markup_origin(*element_) : std::nullopt;
    if (!page || !made)
        return std::nullopt;
    return view::origin::least(view::referrer_origin(*page, markup_source.empty() ? named_by : markup_source), *made);
}

bool richtext_behavior::may_name_image(const tool::string& url, const tool::string& given_by) const {
    const std::optional<view::origin> asking = requested_as(given_by);
    return !asking || view::may_request(*asking, url);
}

bool richtext_behavior::may_give_image(const tool::string& url) const {
    // A script's call is judged by the origin that it carries; other code by every run that led to it.
    const view::origin* const caller = calling_origin();
    const view::actor acting = view::actor::now();
    if (!caller && !acting.is_code())
        return true;
    // The image is judged by the source that the document recorded for its URL. If no origin can
    // be worked out for it, the image is not given out.
    const std::optional<view::origin> given = requested_as(document() ? document()->image_source(url) : "");
    return given && (caller ? view::may_read(caller, *given, url) : acting.may_read(*given, url));
}

bool richtext_behavior::request_resource(const tool::string& url, view::data_kind kind,
                                         const tool::string& markup_source) {
    // A load by script can bring its resources along in a map. Bytes under an entry's "data" are
    // used at once and no request goes out; in other cases the request is made as usual.
    if (pending_resources_.is_map()) {
        tool::value entry = find_or_add_item(pending_resources_, tool::ustring::from_utf8(url.view()));
        const tool::value data = entry.is_map() ? find_or_add_item(entry, L"data") : tool::value();
        if (entry.is_map())
            find_or_add_item(entry, L"content-disposition");
        if (data.is_bytes()) {
            // The entry is stored under the URL that the document asks for, whatever name it carries.
            set_style_data(url, kind, data.as_bytes());
            return true;
        }
    }
    view::view* view = element_view();
    if (!view)
        return false;
    const auto request = tool::make_handle<view::data_request>(url, kind);
    // Ties the request to the element, so that the answer can come back through on_data_arrived.
    request->requesting_element = element_;
    // What the editor's content names is asked for as the origin of whoever gave it; what the element's own markup
    // names, as that of the sheet that named the editor, if a served one did.
    request->referrer = markup_source.empty() ? named_by : markup_source;
    view->request_and_deliver(*request);
    return true;
}

void richtext_behavior::invalidate(const gfx::rect& area) {
    if (view::view* view = element_view())
        view->refresh_element_rect(*element_, area);
}

// The editor's timer number is dropped, because element timer 0 is the one that on_timer hands
// back as the caret's blink. Zero milliseconds stop the timer.
void richtext_behavior::set_timer(int, unsigned milliseconds) {
    view::view* view = element_view();
    if (!view)
        return;
    if (milliseconds)
        view->start_element_timer(*element_, milliseconds, 0);
    else
        view->stop_element_timer(*element_, 0);
}

void richtext_behavior::scroll_changed(gfx::point, gfx::size content_size) {
    // Stored before the scroll bars are updated, because get_scroll_info answers from it.
    content_size_ = content_size;
    if (view::view* view = element_view())
        element_->update_scrollbars(*view);
}

bool richtext_behavior::allows_clipboard_images() const {
    const tool::ustring* setting = element_ ? element_->attributes.find(attribute("allow-clipboard-images")) : nullptr;
    // Pasted images are an opt-in: the attribute must be present, and a value other than "no" then
    // allows them.
    return setting && !tool::equals_ignore_case(setting->view(), std::wstring_view(L"no"));
}

void richtext_behavior::content_changed() {
    if (view::view* view = element_view())
        post_value_changed(*view, is_editable() && has_history() ? 1 : 0);
}

void richtext_behavior::modified_changed(bool modified) {
    if (view::view* view = element_view())
        send_value_changing(*view, modified ? 1 : 0);
}

void richtext_behavior::caret_context_changed(bool forced) {
    // The rulers follow the caret even while there is no view, so they are updated before the
    // test.
    rulers_.update_subject();
    view::view* view = element_view();
    if (!view)
        return;
    std::vector<tool::ustring> names = current_object_names(*this);
    const selection_mode mode = selection().mode();
    // The event is posted when the object names around the caret or the selection mode have
    // changed, with reason 0. A caret that moves while both stay the same posts nothing, unless
    // the caller forces it, which gives reason 1.
    if (names == object_names_ && mode == reported_mode_) {
        if (forced)
            view->post_behavior_event({element_, element_, event_code::text_selection_changed, 1}, true);
    } else {
        object_names_ = std::move(names);
        reported_mode_ = mode;
        view->post_behavior_event({element_, element_, event_code::text_selection_changed, 0}, true);
    }
    if (dom::element* parent = element_->parent) {
        // Where the caret shows in the element, which may have scrolled the document inside it.
        const gfx::rect caret = to_view_rect(selection().caret_rect()) + element_->position_in_document();
        // Starts at the parent, since the editor scrolls its own content itself. The caret is in
        // document coordinates here: 30 below the top of an element that stands at 500 makes 530.
        if (dom::element* container = parent->scroll_container(true))
            view::scroll_into_view(*view, *container, caret, false, dom::scroll_mode::plain);
    }
}

// One intrinsic value among the three heights is enough. Without an element or a view the answer
// is false.
bool richtext_behavior::height_follows_content() const {
    if (!element_ || !element_->view())
        return false;
    const dom::style& look = element_->computed_style(*element_->view());
    return is_intrinsic(look.height) || is_intrinsic(look.min_height) || is_intrinsic(look.max_height);
}

} // namespace richtext

namespace richtext {

// Answers 1 over the horizontal ruler, 2 over the vertical one and 0 elsewhere. The horizontal one
// is tested first and wins where both contain the point.
int richtext_behavior::extra_area_at(gfx::point point) const {
    if (rulers_.horizontal_rect().contains(point))
        return 1;
    return rulers_.vertical_rect().contains(point) ? 2 : 0;
}

// Takes the outer size, rulers included, and gives the editor what they leave. If they take 20
// pixels at the left and the top, 300 by 200 leaves 280 by 180 at (20, 20). The origin must be
// passed on along with the size, or the text would lie under the rulers.
void richtext_behavior::set_view_size(gfx::size outer) {
    const gfx::rect area = rulers_.arrange(outer);
    set_view_origin(area.origin());
    editor::set_view_size(area.size());
}

void richtext_behavior::paint(gfx::graphics& surface, const gfx::rect& area) {
    // The text's origin moves by the area, past the rulers and back by the scroll position. An
    // area at (10, 10), a view origin of (20, 20) and a scroll position of (0, 50) give (30, -20).
    const gfx::point shift = area.origin() + view_origin() - scroll_position();
    surface.offset_origin(shift);
    paint_content(surface);
    // Takes back the rulers' and the scrolling's share, here (-20, 30), so that the rulers are
    // painted from the area's corner and do not scroll.
    surface.offset_origin(area.origin() - shift);
    if (rulers_.shown())
        rulers_.paint(surface, gfx::rect(area.size()));
    // The three offsets add up to zero, which gives the surface back with the origin it came with.
    surface.offset_origin(gfx::point() - area.origin());
}

void richtext_behavior::refresh() {
    const gfx::size outer = rulers_.outer_size();
    // Before the first layout the outer size is empty and there is nothing to repaint. Afterwards
    // the rulers are repainted together with the text.
    if (!outer.empty())
        invalidate(gfx::rect(outer));
}

} // namespace richtext
