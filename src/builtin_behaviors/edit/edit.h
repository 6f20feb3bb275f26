#pragma once

#include "dom/behavior/event_handler.h"
#include "gfx/graphics.h"

#include <climits>
#include <string>

namespace behavior {

/// The reason in the events that announce a change of an edit's text.
enum class change_reason : int {
    undo = -1,
    step = 2,
    typed = 3,
    inserted = 4,
    char_deleted = 5,
    selection_deleted = 6,
};

/// In right-to-left text the first five are mirrored, so that the arrow keys move the way they point.
enum class caret_move : int { none = 0, left = -1, right = 1, word_left = -2, word_right = 2, home = -3, end = 3 };

/// A text input of one line, and the base of all others. The text lives in the element, or in its one text child, where
/// others may change it at any time; so every position is limited to the text when it is used. Positions count UTF-16
/// units.
///
/// "edit.cpp" has the text, the caret and painting, "edit_input.cpp" the changes and the keys, and "edit_commands.cpp"
/// what menus, scripts and hosts call.
class edit : public event_handler {
public:
    std::string_view name() const override { return "edit"; }
    behavior::control_type control_type() const override { return control_type::edit; }
    bool is_focusable(dom::element&) override { return true; }

    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_command(view::view&, dom::element&, view::command_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_timer(view::view&, dom::element&, int timer_id) override;
    void on_size(view::view& view, dom::element& element) override { scroll_to_caret(view, element); }
    bool on_method_call(view::view&, dom::element&, method_call&) override;
    bool on_script_call(view::view&, dom::element&, std::string_view name, std::span<const tool::value> arguments,
                        tool::value& result) override;

    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool max_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool intrinsic_height(view::view&, dom::element&, int& pixels) override;
    bool height_at_width(view::view&, dom::element&, int& pixels) override;
    bool baseline(view::view&, dom::element&, int& pixels) override;
    bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;
    bool caret_rect(view::view&, dom::element&, gfx::rect&) override;

    bool set_text_value(dom::element&, std::wstring_view) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool get_value(dom::element&, tool::value&) override;

protected:
    /// What overwrite mode leaves in a position that holds nothing.
    static constexpr wchar_t blank = 0x2022;

    /// From `start` up to, and without, `end`.
    struct text_range {
        int start = 0;
        int end = 0;

        bool empty() const { return start == end; }
    };

    // What the kinds of input differ in.

    virtual bool accepts_input_method() const { return true; }
    virtual bool can_copy() const { return true; }
    virtual bool overwrite_mode() const { return false; }

    /// What is measured, drawn and copied. It is valid until the text changes.
    virtual std::wstring_view display_text(dom::element& element) { return edit_text(element); }

    /// 0 or less is no limit.
    virtual int max_length(dom::element& element);
    virtual bool accept_char(dom::element& element, wchar_t unit);
    virtual bool accept_char_at(dom::element&, wchar_t /*unit*/, int /*index*/) { return true; }
    virtual gfx::rect text_box(dom::element& element);
    virtual int position_at(view::view& view, dom::element& element, gfx::point point);

    /// False when the caret is at that end already.
    virtual bool move_caret(view::view& view, dom::element& element, caret_move move, bool extend);

    /// These change the text and tell nobody. They answer where the caret is to go.
    virtual int delete_range(dom::element& element, text_range range);
    virtual int insert_text(dom::element& element, std::wstring_view text);
    virtual void notify_changed(view::view& view, dom::element& element, change_reason reason);

    // The text.

    static dom::element& text_holder(dom::element& element);
    static const std::wstring& edit_text(dom::element& element);
    static int edit_length(dom::element& element) { return static_cast<int>(edit_text(element).size()); }

    /// The one way to change the text. It filters nothing and announces nothing.
    void splice_text(dom::element& element, text_range range, std::wstring_view text);
    void store_text(dom::element& element, std::wstring_view text) { splice_text(element, {0, INT_MAX}, text); }

    /// Takes the undo snapshot if none is held, and sends the event. Its listeners may do anything to the element.
    void notify_changing(view::view& view, dom::element& element, change_reason reason);
    bool is_composing() const { return composition_.has_value(); }
    static bool is_editable(dom::element& element) { return !is_disabled(element) && !is_read_only(element); }
    bool can_undo(dom::element& element) const { return !is_read_only(element) && undo_; }

    /// The text without the control characters and without what the "filter" attribute refuses.
    static std::wstring filter_text(dom::element& element, std::wstring_view text);

    // The caret.

    int caret(dom::element& element) const { return std::min(caret_, edit_length(element)); }
    void set_caret(view::view& view, dom::element& element, int position, bool extend);
    void scroll_to_caret(view::view& view, dom::element& element);
    gfx::text_hit hit_at(view::view& view, dom::element& element, gfx::point point);

    /// The move that does in the element's direction what `move` does in left-to-right text.
    static caret_move mirrored(dom::element& element, caret_move move);

    bool show_placeholder = false; ///< The "novalue" text is drawn instead while the element is not focused.

private:
    enum class caret_phase { off, hidden, shown };

    struct snapshot {
        std::wstring text;
        int caret, anchor;
    };

    /// Where the display text and the caret's character lie, from the start of the text.
    struct text_measures {
        int width = 0;
        gfx::span caret;
    };

    /// What the measures were last taken of.
    struct measured_text {
        std::wstring text;
        const gfx::font* font = nullptr;
        int caret = 0;
        bool right_to_left = false;
    };

    /// An action that menus raise as a command and scripts call by name.
    struct action;
    static std::span<const action> actions();

    text_range selection(dom::element& element) const;
    std::wstring_view selected_text(dom::element& element) const;
    void select(view::view& view, dom::element& element, int anchor, int caret);
    const text_measures& measure(view::view& view, dom::element& element);
    void reveal_caret(view::view& view, dom::element& element);
    void show_caret(view::view& view, dom::element& element, bool on);
    void update_caret(view::view& view, dom::element& element);
    int room_left(dom::element& element);

    bool type_char(view::view& view, dom::element& element, int code);
    bool insert_char(view::view& view, dom::element& element, wchar_t unit);
    bool put_char(dom::element& element, wchar_t unit);
    bool delete_selection(view::view& view, dom::element& element);
    bool delete_char(view::view& view, dom::element& element, bool forward);
    bool delete_by_key(view::view& view, dom::element& element, bool forward, bool word);
    void replace_selection(view::view& view, dom::element& element, std::wstring_view text);
    void compose(view::view& view, dom::element& element, std::wstring_view text);
    void commit_composition(view::view& view, dom::element& element, std::wstring_view text);
    void end_composition(view::view& view, dom::element& element);
    bool on_key_down(view::view& view, dom::element& element, int key, int key_state);
    bool switch_direction(view::view& view, dom::element& element);

    bool cut(view::view& view, dom::element& element);
    bool copy(view::view& view, dom::element& element);
    bool paste(view::view& view, dom::element& element);
    bool select_all(view::view& view, dom::element& element);
    bool undo(view::view& view, dom::element& element);

    int caret_ = 0;
    int anchor_ = 0;   ///< The other end of the selection.
    int scroll_x_ = 0; ///< How far left of the text box the text starts; negative for one that is aligned in it.
    caret_phase caret_phase_ = caret_phase::off;
    std::optional<snapshot> undo_;          ///< From before the first change since the last undo.
    std::optional<text_range> composition_; ///< The input method's provisional characters.
    measured_text measured_;
    text_measures measures_;
};

} // namespace behavior
