#pragma once

#include "dom/update_list.h"
#include "gfx/image/pixel_budget.h"
#include "platform/critical_section.h"
#include "tool/eval/budget.h"
#include "view/animation.h"
#include "view/animation/animated_elements.h"
#include "view/cause_records.h"
#include "view/data_request.h"
#include "view/departures.h"
#include "view/document.h"
#include "view/document_budget.h"
#include "view/drag_session.h"
#include "view/events.h"
#include "view/posted_events.h"
#include "view/request_queue.h"
#include "view/window_scroll_bars.h"

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

namespace dom {
class text_selection;
}
namespace gfx {
class print_graphics;
}
namespace net {
class request_pool;
}

namespace view {

struct popup_record {
    tool::handle<dom::element> anchor; ///< The element that the popup was shown for.
    tool::handle<dom::element> popup;
    tool::handle<dom::element> saved_focus;
};

/// What the timers of one element hold of it: the element while it lives, without keeping it alive, so that an
/// element that leaves its document goes with its last holder, whatever timers it still has. Every view shares the one
/// target of an element, which its destruction empties.
class timer_target : public tool::object {
public:
    explicit timer_target(dom::element& element) noexcept : element_(&element) {}

    /// The target of `element`, made for its first timer.
    static tool::handle<timer_target> of(dom::element& element);
    /// Empties the target of an element that goes; on any thread.
    static void forget(dom::element& element) noexcept;
    /// Lets go of `target`, and of the element's map entry when no timer holds it any more.
    static void let_go(tool::handle<timer_target>& target) noexcept;

    /// The element, held, while it lives; null once it is gone or going.
    tool::handle<dom::element> element() const;

private:
    dom::element* element_; ///< Read and cleared under the targets' lock.
};

struct timer_record {
    tool::handle<timer_target> target;
    /// Names the record's key among the element's timers; never followed, as the element may be gone.
    const dom::element* element = nullptr;
    UINT_PTR window_timer_id = 0;
    int element_timer_id = 0;
    /// Who started it, on whose behalf each tick is delivered.
    actor started_by;
    /// Of a timer of a frame's document, which shares the window timer of all such timers: its period, and when it
    /// is due next by `view::timer_clock`.
    unsigned interval = 0;
    std::optional<std::uint64_t> due;
};

/// An element's timer of one id, as the element's own calls name it.
struct element_timer_key {
    const dom::element* element = nullptr;
    int element_timer_id = 0;

    bool operator==(const element_timer_key&) const = default;
};

struct element_timer_key_hash {
    std::size_t operator()(const element_timer_key& key) const noexcept {
        return std::hash<const dom::element*>{}(key.element) ^
               std::hash<int>{}(key.element_timer_id) * std::size_t{0x9E3779B97F4A7C15};
    }
};

/// The last input from the mouse, in client coordinates.
struct mouse_state {
    gfx::point point;
    int buttons = 0;
    int key_state = 0;
    mouse_code code = mouse_code::leave;
    bool in_window = false;
};

/// Where `view::set_element_html` puts the new elements. Hosts pass these numbers.
enum class html_placement : int { content = 0, prepend = 1, append = 2, replace = 3, before = 4, after = 5 };

enum class tab_direction : int { next = 0, previous = 1, first = 2, last = 3 };

/// What `view::element_changed` does about the layout, and about the styles.
enum class layout_change { none, in_place, full };
enum class style_change { none, subtree, first_child };

/// The view kind in which activation looks for the default button first.
inline constexpr int dialog_view_kind = 3;

enum class popup_options : unsigned { none = 0, animate = 1, take_focus = 2 };
DECLARE_BIT_SET(popup_options)

/// A document window without the window: it owns one document, lays it out at a size, paints it, turns input into
/// events, and runs its timers, animations and requests. What needs a real window is virtual, and does nothing here.
///
/// Callers from outside hold `lock`. Only `request_finished` and `wake` may be called without it.
class view : public tool::object {
public:
    explicit view(bool right_to_left = false);
    ~view() override;

    tool::critical_section lock;
    dom::update_list updates;
    std::vector<popup_record> popups;         ///< The newest last.
    behavior::handler_chain window_handlers;  ///< They see every routed event, before and after the elements.
    std::atomic<int> layout_passes = 0;       ///< Non-zero while the document is being loaded or laid out.
    dom::text_selection* selection = nullptr; ///< Set by a behaviour while its element paints.
    gfx::rect caret_rect;                     ///< Of the edit that has the focus, for the input method's window.
    std::vector<page_range> pages;            ///< The result of paginating the document, for `print_page`.
    tool::string extra_request_headers;       ///< Header lines for every HTTP request that is queued.
    tool::ustring host_text;                  ///< Keeps the text of a style property that a host was handed.
    /// What the images of its documents, frames and editors may hold in pixels together.
    tool::handle<gfx::pixel_budget> image_pixels = tool::make_handle<gfx::pixel_budget>();
    /// How many documents its frames and includes may hold together, and how much markup they may bring in.
    tool::handle<document_budget> documents = tool::make_handle<document_budget>();
    departures departed; ///< Trees that left the document while others held them, with their behaviours.
    bool smooth_scrolling = true;
    bool focus_moved = false; ///< Set while a button press is routed, it keeps the press from moving the focus.

    /// Delivers what is posted, and lets go of the document, the handlers, the timers and the requests.
    void close();

    // ---- The document and its settings ----

    document* root_element() const { return document_.get(); }
    /// The thread that made the view, which runs it.
    std::uint32_t thread() const { return thread_; }
    void adopt_document(view& other);
    const dom::style& default_style() const { return *default_style_; }
    const tool::string& media() const { return media_; }
    void set_media(std::string_view media);
    int kind() const { return kind_; }
    void set_kind(int kind) { kind_ = kind; }

    /// A view that prints or previews pages shows no scroll bars.
    virtual bool renders_pages() const { return false; }

    // ---- Loading ----

    // These answer whether the document asked for is now the view's.

    /// Without bytes, the error page is loaded. Markup that holds no element loads the blank document instead.
    bool load_document(std::string_view url, tool::byte_range bytes);
    bool load_buffer(tool::byte_range bytes, std::string_view url) { return load_document(url, bytes); }
    bool load_file(std::string_view path);

    /// Drops the requests that are on their way. A document from a server is loaded later, when it arrives.
    /// `referrer` is the URL of the document that links to it; empty when the host asks. `asker`, when a page asks,
    /// is its element: the document then goes only where that page may load one (`load_destination`).
    bool load_url_request(std::string_view url, std::string_view referrer = {}, dom::element* asker = nullptr);
    bool load_blank();

    /// The host's two ways in; they close the thread's popups first. Without a text, or with bytes that hold no
    /// element, they load the blank document and answer false. `load_url` is also true for a document on its way.
    bool load_url(std::wstring_view url_or_path);
    bool load_html(tool::byte_range bytes, std::string_view base_url);

    /// Both take UTF-8. `source` is the URL that the markup came from where that is not the base, for markup that a
    /// resource of another origin than the document gave (`dom::element::markup_source`); its elements and the
    /// requests that it makes are that resource's. Markup that code hands over while it acts is that code's
    /// (`handed_source`), and with a source the least of both (`least_source`).
    bool set_element_html(dom::element& element, std::string_view markup, html_placement where,
                          std::string_view base_url = {}, std::string_view source = {});
    bool load_element_content(dom::element& element, std::string_view markup, std::string_view base_url);

    // ---- Requests ----

    /// True when the data is there now; otherwise it may arrive later. What a server sent is never given a local file.
    bool request_data(data_request& request, bool synchronous);

    /// True when the data was there at once, and has been delivered.
    bool request_and_deliver(data_request& request);

    /// Whether any request that was handed to a worker is still to be delivered.
    bool has_queued_requests() const { return !requests_.is_idle(); }

    /// Ends the running exchanges and forgets every request that was not delivered yet.
    void stop_request_pool();
    /// Cuts short the requests of `leaving`, which leaves the view: those of its elements and those that it waits
    /// for. They finish without data, as any request does that ends, and so hold it no longer.
    void cut_requests_of(document& leaving);
    /// Drops one request that nothing wants any longer, if it still waits for a worker: it finishes without data.
    void drop_request(const data_request& given_up);

    /// True when the arrival loaded a new document.
    bool data_arrived(data_request& request);

    /// Told by a document that has arrivals to show.
    void resources_changed(document& changed);

    /// Called by worker threads.
    void request_finished(data_request& request);
    virtual void cursor_arrived(std::string_view /*url*/, tool::byte_range /*bytes*/) {}
    virtual int cursor_for_url(std::string_view /*url*/) { return 0; }

    // ---- Size, layout and updates ----

    virtual gfx::size size() { return size_; }
    void set_size(gfx::size size);
    int min_width();
    int min_height();

    /// The minimum height that the document would have at this width; its layout is put back afterwards.
    int min_height_at(int width);
    void relayout();
    void layout_changed();

    /// Lays a popup-positioned element out against the element that it was shown for.
    void relayout_popup(dom::element& popup);

    /// The last step of a flush: lays the document out if its layout is stale.
    void finish_updates();

    /// Delivers what is posted and brings the queued elements up to date. A window also repaints where `element` is.
    virtual void flush(dom::element* element = nullptr);

    /// Has the view's thread call `drain_queues` soon.
    virtual void wake() = 0;

    /// Delivers the posted events and the finished requests.
    void drain_queues();

    /// Whether a flush now leaves the posted events to the queue's own drain: within a timer's tick, while an event
    /// that waited before the tick began is still there. The tick then pays for its own work alone; what it posted
    /// waits behind the others, in its order.
    bool tick_leaves_posted_events() const;

    bool delete_element(dom::element* element);

    /// Restyles, lays out and repaints one element at once.
    void element_changed(dom::element& element, layout_change layout, style_change style);

    // ---- Painting ----

    void paint(gfx::graphics& surface, const gfx::rect& area);
    /// Lays out a document that was not laid out since it was styled, as the paint would. A window calls it before its
    /// paint begins, so that what the layout invalidates is painted in the same paint.
    void lay_out_for_paint();
    void draw_element(gfx::graphics& surface, const gfx::rect& area, dom::element* element);
    void print_page(gfx::print_graphics& surface, int page);
    virtual gfx::graphics& measure_graphics();

    void refresh_element_area(dom::element& element);

    /// `area` is in the element's coordinates.
    virtual void refresh_element_rect(dom::element& element, const gfx::rect& area);
    virtual void refresh_all();
    virtual void invalidate_rect(const gfx::rect& area) = 0;

    // ---- Scrolling ----

    bool scroll_to_element(dom::element& element, bool to_top, dom::scroll_mode mode);

    /// False when the position did not change.
    bool scroll_element_to(gfx::point position, dom::element& element, dom::scroll_mode mode, bool close_popups);
    bool scroll_action(int position, scroll_code code, bool vertical, dom::element* element);
    gfx::point scroll_position();
    void set_scroll_position(gfx::point position);
    virtual void scroll_window(gfx::point /*delta*/, dom::element&, bool /*smooth*/) {}
    virtual int vertical_scroll_bar_width();
    virtual int horizontal_scroll_bar_height();

    // ---- Sending and posting ----

    bool send_behavior_event(dom::behavior_event& event);

    /// With `coalesce`, an event equal to one that is waiting is dropped.
    void post_behavior_event(const dom::behavior_event& event, bool coalesce = false);
    void post_element_event(dom::element& element, behavior::event_code code, bool coalesce = false);
    void notify_element(dom::element& source, dom::element& heir, behavior::event_code code, int reason);

    /// The view's own turn in the route of a behaviour event.
    virtual bool on_behavior_event(dom::element&, dom::behavior_event&) { return false; }

    // To the behaviours of one element, without routing.
    bool send_mouse_event_to(dom::element& element, mouse_event& event);
    bool send_key_event_to(dom::element& element, key_event& event);
    bool send_focus_event_to(dom::element& element, focus_event& event);
    bool send_scroll_event_to(dom::element& element, scroll_event& event);
    bool send_command_event_to(dom::element& element, command_event& event);
    bool send_behavior_event_to(dom::element& element, dom::behavior_event& event);
    bool send_timer_event_to(dom::element& element, int timer_id);
    /// Tells the element's behaviours and its `size-changed!` script of a new size, on behalf of whoever changed what
    /// the size follows from (`note_resizer`).
    void send_size_event_to(dom::element& element, gfx::size size);
    /// What it remembers of the code that caused work still to come: who changed which of its elements, until their
    /// styles follow (`dom::element::changed_by`), and who changed what its next paint tells and what lies under the
    /// mouse.
    cause_records causes;
    /// Remembers whoever acts now, when that is code with fewer powers than local code, as one whose changes the next
    /// paint may tell new sizes of, and which may move what lies under the mouse (`note_pointer_mover`).
    void note_resizer();
    /// Remembers whoever acts now, when that is code with fewer powers than local code, as one whose changes (a layout,
    /// a scroll, a popup) may move what lies under a mouse that stays where it is. Until the mouse is next looked at,
    /// what lies there then is answered for that code as well.
    void note_pointer_mover();
    /// The same for `mover`, which need not act now.
    void note_pointer_mover(const actor& mover);
    /// Where rules that move boxes came from texts of other origins than `holder`'s (`sources`, as `css::rule::source`
    /// keeps them) and restyle for a change, what the restyle brings under a mouse that stays where it is came by
    /// those texts: their code is noted as having moved it, led to by whoever acts now (`note_pointer_mover`). Answers
    /// that code; nobody where the sources are none.
    actor note_rule_movers(const document& holder, const std::vector<tool::string>& sources);
    bool element_data_arrived(dom::element& element, data_request& request);

    void attach_window_handler(behavior::event_handler& handler);
    void detach_window_handler(behavior::event_handler& handler);
    void detach_all_window_handlers();
    bool call_window_method(behavior::method_call& call);

    /// Events aimed outside the event root are offered to it first.
    dom::element* event_root() const { return event_root_.get(); }
    void set_event_root(dom::element* element);

    // ---- The mouse ----

    bool mouse_input(mouse_code code, int buttons, int key_state, gfx::point point);
    const mouse_state& last_mouse() const { return last_mouse_; }

    /// Repeats the last input, since what lies under the mouse may have changed.
    void rehover();

    /// Whether a button of the user's is down, as the mouse's input has told (and the window's input state, where there
    /// is one), so that a hold of the mouse carries a press in progress.
    virtual bool user_presses() const { return buttons_down_ != 0; }
    dom::element* element_at_point(gfx::point point);
    dom::element* hover_element() const { return hover_.get(); }
    dom::element* capture_element() const { return capture_.get(); }
    /// Holds the mouse for `element` (null: for none). Code takes the hold from the element that has it, and gives it
    /// to another, only as it could move the focus between them (`may_move_focus`); while a button of the user's is
    /// down, that holds for letting it go as well. A refused request leaves the mouse as it was held.
    virtual void set_capture_element(dom::element* element);

    /// All input goes to the element itself, even over its descendants.
    void set_strict_capture(dom::element* element);
    bool start_drag(dom::element& element, const mouse_event& event);
    /// Where the pointer took hold of what it drags: the press, when moving far enough from it started the drag.
    gfx::point grab_point() const { return grab_point_; }
    dom::element* drag_source() const { return drag_ ? drag_->source() : nullptr; }
    dom::element* dragged_element() const { return drag_ ? drag_->dragged_element() : nullptr; }

    /// Without a point, the keyboard asked.
    bool context_menu(std::optional<gfx::point> point);
    virtual void set_cursor(int cursor) = 0;
    virtual gfx::point cursor_position() { return last_mouse_.point; }

    // ---- The keyboard and the focus ----

    bool key_input(key_code code, int key, int key_state);
    bool ime_composition(bool finished, std::wstring_view text);
    bool dialog_key(key_code code, int key, int key_state);
    bool navigate_tab(tab_direction direction);
    dom::element* focus_element() const { return focus_.get(); }
    /// Where the user's keys are, as a move of the focus or of the keys is judged from: the focus element, or while
    /// the window has lost the keyboard, the element that it gives the focus to again; when that element has left the
    /// view, the nearest element that held it and stays (`element_leaving`).
    dom::element* keys_holder() const;
    /// Told by an element that leaves the view, while it is still in its place.
    void element_leaving(dom::element& element);

    /// The focus element, or else the document.
    dom::element* key_receiver() const { return focus_ ? focus_.get() : document_.get(); }
    /// Code moves the focus only between elements that it may act for (`actor::may_act_for`), judged by the origin of
    /// the markup of each: no origin takes the keys from an element that another made, nor hands them to one; the
    /// user's own click and Tab move it anywhere. Answers false when the focus stays because whoever acts now may not
    /// move it.
    virtual bool set_focus(dom::element* element, focus_reason reason = focus_reason::program, bool forced = false);
    /// Whether whoever acts on this thread now may move the focus from where the user's keys are (`keys_holder`) to
    /// where a request for `requested` takes it (null: nowhere), as `set_focus` judges it.
    bool may_focus(dom::element* requested);
    /// The judge of every move of the focus, and of its state: whether whoever acts on this thread now may move it
    /// from `from` to `to` (either null for nowhere).
    static bool may_move_focus(dom::element* from, dom::element* to);
    /// Where a setting of `holder` (a button's role, a label's "for") and not the user chooses the element that the
    /// user's input goes to: whether what gave that setting (the markup that made `holder`, or the code or sheet that
    /// wrote it, `source` as `dom::element::attribute_giver` answers it) may send the input from `from` to `to`, as it
    /// could move the focus so (`may_move_focus`). Whoever acts now is judged as well.
    static bool may_send_input(dom::element& holder, std::string_view source, dom::element* from, dom::element* to);
    bool set_window_focus(bool active);
    dom::element* find_current_item(dom::element* from = nullptr);

    /// Takes `current` from whichever item has it in the place of `element`.
    bool clear_current_item(dom::element& element);
    virtual void state_changed(dom::element* element, bool got_focus);
    virtual bool focus_leaves_view(bool /*forward*/) { return false; }
    virtual bool wrap_focus() { return true; }
    virtual void focus_child_window(HWND, focus_reason) {}
    virtual void enable_input_method(bool) {}

    // ---- Timers and animations ----

    /// An element has at most one timer for each id. A tick that nobody answers stops it.
    void start_element_timer(dom::element& element, unsigned milliseconds, int timer_id);
    void stop_element_timer(dom::element& element, int timer_id);
    void kill_all_timers();
    bool on_timer(UINT_PTR window_timer_id);

    /// 0 milliseconds kills the timer.
    virtual void set_window_timer(UINT_PTR id, unsigned milliseconds) = 0;

    /// The window timer that the timers of the documents of frames share, and those that code of another origin than
    /// the window's document starts on that document (an include's), above those of elements. Each of its ticks
    /// is a pass that delivers the ticks that have fallen due, earliest first, until it has spent
    /// `tool::eval::max_tick_steps`, counting in each tick what its scripts take, the styles that they resolve or
    /// leave stale and the layout of the update after them, as an animations' tick does; those left go first at its
    /// next tick, which waits at least four times as long as this one took. However many timers a frame or an include
    /// starts, the window's own document keeps its timers' rate.
    static constexpr UINT_PTR shared_timer_id = 0xFFFFFFAB;
    /// The clock of the shared timers, in milliseconds.
    virtual std::uint64_t timer_clock() const;
    /// Whether a tick of the shared timer is delivering the ticks that have fallen due. The window is brought up to
    /// date once after them all, rather than after each: thousands of ticks of a frame's timers in one tick would
    /// otherwise each ask the window system to repaint the window at once.
    bool delivering_shared_ticks() const { return delivering_shared_ticks_; }

    bool start_animation(dom::element& element, animation_type type, const dom::style& target);
    virtual bool start_animation_object(dom::element& element, animation& animation, const dom::style& target);
    void stop_animation(dom::element& element);
    virtual void stop_all_animations();
    bool has_animations() const { return !animated_.empty(); }

    /// The milliseconds until the next tick; 0 when nothing was running. A tick is a pass of its own, whose budget
    /// counts its steps, the styles that they make elements resolve or forget, and the restyles and layout of the
    /// update that ends it. Once the steps and the styles that they left stale reach `tool::eval::max_tick_steps`, the
    /// elements left are stepped first by the next tick, which then follows at once.
    unsigned animation_tick(unsigned now);
    /// Whether the last tick left elements for the next.
    bool tick_was_cut() const { return tick_was_cut_; }
    /// Whether the last tick spent more than its budget: the update after its steps cost more than was left.
    bool tick_overran() const { return tick_overran_; }
    /// From the first step of a tick to the last, a window may gather what the steps invalidate and invalidate it all
    /// at once when `gathering` is false again: a tick that steps thousands of pictures then asks the window system
    /// once, not once a picture. Answers whether it gathered before.
    virtual bool gather_invalidations(bool /*gathering*/) { return false; }

    /// The styles that elements of the view have resolved, counted as the cascade runs for them.
    std::int64_t styles_resolved = 0;
    /// What layouts of the view have done: one for each element laid out, and one for each of its children, which that
    /// layout places.
    std::int64_t boxes_laid_out = 0;
    /// The finished requests that drains and updates have delivered.
    std::int64_t requests_delivered = 0;

    // ---- Popups ----

    /// Null unless `popup` is shown, or `anchor` has one shown.
    dom::element* popup_anchor(const dom::element& popup) const;
    dom::element* popup_of(const dom::element& anchor) const;
    bool has_popups() const { return !popups.empty(); }

    // These list, place and unlist the element; `show_popup` and its kin also give it a window.
    bool open_popup(dom::element& anchor, dom::element& popup, unsigned& placement, bool take_focus);
    bool open_popup_at(dom::element* anchor, gfx::point point, dom::element& popup, bool take_focus);
    bool hide_popup_element(dom::element& popup);
    void close_popups_outside(dom::element* element);
    void place_fixed_element(dom::element& element, gfx::point point);

    virtual bool show_popup(dom::element& /*popup*/, dom::element& /*anchor*/, unsigned /*placement*/, popup_options) {
        return false;
    }
    virtual bool show_popup_at(dom::element& /*popup*/, dom::element* /*anchor*/, gfx::point, popup_options) {
        return false;
    }

    /// Hides this one popup. Closing a popup that holds the user's keys gives them back to its anchor, so whoever acts
    /// now closes it only as it could move the focus so (`may_hide_popup`); false when it stays shown for that.
    bool popup_hidden(dom::element& popup);
    /// Whether whoever acts now may close the popup: where the user's keys are not inside it, or where it may move
    /// them from there to its anchor (`may_move_focus`). A popup that leaves the view goes whoever removes it.
    bool may_hide_popup(const dom::element& popup) const;
    /// Hides the popup, once `popup_hidden` has judged it: its state, and in a window's view its window.
    virtual bool withdraw_popup(dom::element& popup);

    /// Closes the popups that belong to the element, and then the element itself if it is one.
    bool hide_popup(dom::element& element);

    /// Hides the popups that `root` is or holds, whatever they were shown for.
    void hide_popups_within(const dom::element& root);

    /// Shows a menu modally, and answers the item chosen.
    virtual tool::handle<dom::element> track_popup_menu(dom::element& /*menu*/, dom::element* /*anchor*/, gfx::point,
                                                        bool /*animate*/) {
        return {};
    }

    // ---- The window and the screen ----

    virtual HWND window_handle() const { return nullptr; }

    /// Where the client area starts on the screen.
    virtual gfx::point client_origin() { return {}; }
    virtual gfx::size frame_size() { return size(); }
    virtual void move_window(const gfx::rect&) {}
    virtual int screen_width() { return 0; }
    virtual int screen_height() { return 0; }

    /// Where popups may be placed.
    virtual gfx::rect screen_rect();

    /// Moves a rectangle of client coordinates onto the screen; true when it fitted as it was.
    virtual bool fit_rect_to_screen(gfx::rect&) { return false; }

    // ---- Child windows ----

    virtual HWND create_control(dom::element&) { return nullptr; }
    virtual void destroy_control(HWND) {}
    virtual int control_baseline(HWND, int /*height*/) { return 0; }
    virtual bool has_child_windows() { return false; }

    /// Moves the element's own window to its box, and shows or hides it.
    virtual void place_child_window(dom::element&) {}
    virtual void place_child_windows(dom::element& /*root*/, const dom::element_list& /*windowed*/) {}
    void update_child_windows(dom::element& root);
    dom::element* element_of_window(HWND window);

    // ---- What the host is told and asked ----

    virtual void notify_data_loaded(data_request&) {}
    virtual void notify_document_parsed(document&) {}
    virtual void document_complete(document& complete);
    virtual tool::handle<behavior::event_handler> create_host_behavior(dom::element&, std::string_view /*name*/) {
        return {};
    }
    virtual void behaviors_changed(dom::element&, const tool::string& /*previous*/, const tool::string& /*current*/) {}

protected:
    /// Reads a file at once, and fetches from a server as `synchronous` says. A view with further sources asks those
    /// first.
    virtual bool serve_request(data_request& request, bool synchronous);

    /// Has the request performed in the background; that ends in `request_finished`.
    virtual void queue_request(data_request& request);

    /// Feeds the view with input until the drag is over.
    virtual void run_drag_loop(drag_session& drag);

    /// Makes an element whose own window has taken the keyboard the focus element, and tells nobody.
    void note_focus(dom::element& element) { focus_ = &element; }

    gfx::size size_;
    /// Until when, by `timer_clock`, the next drain of the window waits behind the input and the timers' ticks that
    /// wait, and a timer's tick leaves finished requests to it: four times as long as the last drain took, from its
    /// end.
    std::uint64_t drain_rest_until_ = 0;

private:
    class mouse_dispatch;

    /// Gives the timer's element its tick; false when that stopped the timer.
    bool deliver_tick(const timer_record& timer);
    /// Stops the timer of `window_timer_id`, whether or not its element lives.
    void drop_timer(UINT_PTR window_timer_id);
    void run_shared_timers();
    void arm_shared_timer(std::uint64_t delay);

    /// Collects arrivals. The outermost batch has their documents show them, all at once, when it ends.
    class arrival_batch {
    public:
        explicit arrival_batch(view& view) : view_(view) { ++view_.arrival_batches_; }
        arrival_batch(const arrival_batch&) = delete;
        arrival_batch& operator=(const arrival_batch&) = delete;
        ~arrival_batch() noexcept(false);

    private:
        view& view_;
    };

    void measure_document();
    void lay_out_document();
    void fit_window_scroll_bars();
    void deliver_posted_events();
    void release_input_elements();
    tool::handle<document> take_document();
    void release_document();
    bool build_document(document& fresh, tool::byte_range bytes);
    void wait_for_sheets(document& fresh);
    bool deliver_request(data_request& request);
    /// Shows the document that `request` brought: in its requesting element (a frame), or as the view's document
    /// when it has none. When a page asked for it, it goes where `load_destination` lets it, or nowhere. Answers
    /// as `load_buffer` when the view loaded it as its document, else false.
    bool show_document(data_request& request);
    void deliver_finished_requests();
    void hide_popups_if(const std::function<bool(const popup_record&)>& is_to_hide);
    void recheck_mouse_at(gfx::point point);

    /// The element that window-level handlers are called with: the document, or before the first load an empty one.
    tool::handle<document> window_element();
    dom::element* focus_target(dom::element& requested);
    /// The element that the "for" setting of `requested` sends the focus to, where its giver may send it there
    /// (`may_send_input`), else `requested`.
    static dom::element& focus_redirect(dom::element& requested);
    /// Where a request for `requested` puts the focus: the element that takes it in its place, or where the focus is
    /// when none can, or the document when it is nowhere.
    dom::element* focus_destination(dom::element* requested);
    void give_focus(dom::element* element, dom::element* previous, focus_reason reason, bool forced);

    tool::handle<document> document_;
    dom::style_handle default_style_;
    tool::string media_;
    int kind_ = 0;
    bool right_to_left_;
    std::uint32_t thread_;

    tool::handle<dom::element> hover_, capture_, focus_, last_focus_, event_root_;
    /// Set from the window's loss of the keyboard until it gets it back or something takes the focus.
    bool keys_away_ = false;
    /// Where the keys stay, as moves of the focus are judged, after the element that had them has left the view: the
    /// nearest element that held it and stays, until the focus is placed again.
    tool::handle<dom::element> keys_left_;
    bool strict_capture_ = false;
    mouse_state last_mouse_;
    /// The buttons of the user's that are down, from each button's down to its up: a move reports them all, and the
    /// other input (the wheel, a leave, a tick) leaves them as they are.
    int buttons_down_ = 0;
    gfx::point press_point_, grab_point_;
    /// The element that the main button went down on, while it is held. A drag by distance is its own, wherever the
    /// pointer has gone by then.
    tool::handle<dom::element> pressed_;
    /// The element that the last press of a button went down on, and that button: the next press of the pair that
    /// Windows calls a double-click is one only where it lands on that element with that button.
    tool::handle<dom::element> last_press_;
    int last_press_button_ = 0;
    tool::handle<drag_session> drag_;

    friend class modal_scope;
    posted_events posted_events_;
    /// The depth in the queue of what the event that is being delivered now posts: one more than its own, and 0 outside
    /// a delivery and in the nested message loops that a delivery runs.
    std::uint32_t posting_depth_ = 0;
    /// The serial number that the first event posted within the timer's tick that runs now takes; 0 outside a tick
    /// and in the nested message loops that a tick runs.
    std::uint64_t tick_began_ = 0;
    /// While a tick of the shared timer delivers the ticks that have fallen due; false in the nested message loops
    /// that they run.
    bool delivering_shared_ticks_ = false;
    /// The first posted event that a tick last left waiting, and when it first did, by `timer_clock`.
    std::uint64_t left_waiting_ = 0;
    std::uint64_t left_waiting_since_ = 0;
    /// The element timers by their window timers, and those by their elements: a timer starts, ticks and stops at the
    /// same cost however many run.
    std::unordered_map<UINT_PTR, timer_record> timers_;
    std::unordered_map<element_timer_key, UINT_PTR, element_timer_key_hash> window_timers_;
    /// The timers that share `shared_timer_id`, by when they are due.
    std::set<std::pair<std::uint64_t, UINT_PTR>> shared_due_;
    bool shared_timer_armed_ = false;
    /// When the shared timer is armed to tick, and the end of its rest after its last tick, by `timer_clock`.
    std::uint64_t shared_timer_at_ = 0;
    std::uint64_t shared_rest_until_ = 0;
    animated_elements animated_;
    bool ticking_ = false;
    bool tick_was_cut_ = false;
    bool tick_overran_ = false;

    std::unique_ptr<gfx::graphics> measure_graphics_;
    request_queue requests_;
    int arrival_batches_ = 0;
    tool::array<tool::handle<document>> changed_documents_;
    std::unique_ptr<net::request_pool> pool_;
};

/// Collects the changes that handlers make. The outermost scope lays out and repaints once when it closes, and then
/// lets the hover state follow the new layout. The scripts that it runs meanwhile share the budget of one pass.
class update_scope {
public:
    explicit update_scope(view& view, bool suppress_rehover = false);
    update_scope(const update_scope&) = delete;
    update_scope& operator=(const update_scope&) = delete;
    ~update_scope() noexcept(false);

private:
    tool::eval::script_pass pass_;
    tool::handle<view> view_;
    bool suppress_rehover_;
};

/// Invalidates at once what a tick's steps have gathered so far, and whatever is invalidated meanwhile: what a message
/// that comes within a step (a nested loop's, one that is sent) changes is painted as it would be outside the tick.
class ungathered_invalidations {
public:
    explicit ungathered_invalidations(view& view) : view_(view), gathered_(view.gather_invalidations(false)) {}
    ungathered_invalidations(const ungathered_invalidations&) = delete;
    ungathered_invalidations& operator=(const ungathered_invalidations&) = delete;
    ~ungathered_invalidations() {
        if (gathered_)
            view_.gather_invalidations(true);
    }

private:
    view& view_;
    bool gathered_;
};

/// Suspends the update scopes and the pass that are open while a nested message loop runs, so that each input of that
/// loop is laid out and repainted by itself, and spends a budget of its own.
class modal_scope {
public:
    explicit modal_scope(view& view)
        : view_(&view), nesting_(std::exchange(view.updates.nesting, 0)),
          posting_depth_(std::exchange(view.posting_depth_, 0)), tick_began_(std::exchange(view.tick_began_, 0)),
          delivering_shared_ticks_(std::exchange(view.delivering_shared_ticks_, false)), ungathered_(view) {}
    modal_scope(const modal_scope&) = delete;
    modal_scope& operator=(const modal_scope&) = delete;
    ~modal_scope() {
        view_->updates.nesting = nesting_;
        view_->posting_depth_ = posting_depth_;
        view_->tick_began_ = tick_began_;
        view_->delivering_shared_ticks_ = delivering_shared_ticks_;
    }

private:
    tool::eval::suspended_pass pass_;
    tool::handle<view> view_;
    int nesting_;
    std::uint32_t posting_depth_;
    std::uint64_t tick_began_;
    bool delivering_shared_ticks_;
    ungathered_invalidations ungathered_;
};

/// Waits for one message of the thread and dispatches it. False for WM_QUIT, which is posted again for the outer loop.
bool pump_message();

/// Marks a layout pass of a view, within which no other one starts.
class layout_guard {
public:
    explicit layout_guard(view& view) : view_(view) { ++view_.layout_passes; }
    layout_guard(const layout_guard&) = delete;
    layout_guard& operator=(const layout_guard&) = delete;
    ~layout_guard() { --view_.layout_passes; }

private:
    view& view_;
};

/// Scrolls `container`, and those around it, until `area` of the document shows. False when it showed already.
bool scroll_into_view(view& view, dom::element& container, const gfx::rect& area, bool to_top, dom::scroll_mode mode);

/// The part of the element's border box that its scrolling ancestors let show, in client coordinates.
gfx::rect element_client_box(view& view, dom::element& element);

} // namespace view
