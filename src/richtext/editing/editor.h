#pragma once

#include "gfx/graphics.h"
#include "richtext/document/document.h"
#include "richtext/editing/commands.h"
#include "richtext/editing/undo_stack.h"
#include "view/data_request.h"
#include "view/events.h"

namespace richtext {

inline constexpr int caret_blink_timer = 0xAF00;

/// Of the frame around the image, rule or table at the caret.
inline constexpr int frame_thickness = 4;
inline constexpr gfx::pattern frame_pattern = {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE};

/// A document with its selection, its history and its view. It knows no window: a derived class is its host. The
/// operations on an editor are functions, a header for each group; those that edit need a history, and answer false
/// when they have recorded nothing. They leave it to their callers to ask `is_editable`.
class editor : public document_owner {
public:
    /// Without undo the editor is read-only for its whole life.
    editor(bool with_undo, tool::string generator_name);
    editor(const editor&) = delete;
    editor& operator=(const editor&) = delete;
    virtual ~editor() = default;

    // The document

    /// Null until something is loaded.
    richtext::document* document() const { return document_; }
    /// Null also while a document is being read.
    body_element* root() const { return document_ ? document_->root() : nullptr; }
    const tool::string& generator_name() const { return generator_name_; }
    /// The document has no file of its own.
    bool is_untitled() const { return untitled_; }
    void set_untitled(bool untitled) { untitled_ = untitled; }

    /// Both forget the selection, the history and all else that belongs to the document so far, and lay nothing out.
    void attach_document(tool::handle<richtext::document> attached);
    tool::handle<richtext::document> detach_document();
    void take_document(editor& other);
    /// Gives the placeholder to every object element that has no renderer.
    void create_object_views();
    /// Lays out, repaints, and brings the caret into view.
    void document_changed();

    // Selection and history

    richtext::selection& selection() { return selection_; }
    const richtext::selection& selection() const { return selection_; }
    /// Null in an editor without undo.
    undo_stack* history() const { return history_.get(); }
    /// Something can be undone.
    bool has_history() const { return history_ && history_->can_undo(); }

    bool has_focus() const { return has_focus_; }
    /// Only notes it, here and in the selection.
    void set_focused(bool focused);

    // The format of the next typed character

    format_word pending_format() const { return pending_format_; }
    /// Answers the entry that the command leaves in its field: 0 when the field held `entry` already.
    int toggle_pending_format(command code, int entry);
    void take_pending_format(const bookmark& position);

    // Styles and resources. These take effect with the next layout, so they may be called while a document is read.

    const style& default_style() const override { return default_style_; }
    /// A change needs `document::reset_styles`.
    style& default_style() { return default_style_; }
    style_sheet& content_style_sheet() override { return style_sheet_; }
    void set_style_sheet_text(std::wstring_view text, const tool::string& url);
    /// Takes an image or a UTF-8 style sheet.
    bool set_style_data(const tool::string& url, view::data_kind kind, gfx::byte_view bytes);

    // The view: the part of the host's area that shows the document

    gfx::point view_origin() const { return view_origin_; }
    gfx::size view_size() const { return view_size_; }
    virtual void set_view_size(gfx::size size);
    gfx::rect to_view_rect(const gfx::rect& area) const { return area - scroll_position_ + view_origin_; }
    gfx::point to_document_point(gfx::point point) const { return point + scroll_position_ - view_origin_; }

    /// Each answers whether the view moved.
    gfx::point scroll_position() const { return scroll_position_; }
    bool scroll_to(gfx::point position);
    bool scroll_by(bool vertical, view::scroll_code code, int position = 0);
    /// Towards a point of the host's area that lies outside the view.
    bool auto_scroll(gfx::point point);
    /// False when the view should have moved but could not.
    bool ensure_visible(const gfx::rect& area);

    void relayout();
    /// Repaints everything.
    virtual void refresh();
    void invalidate_document_rect(const gfx::rect& area) { invalidate(to_view_rect(area)); }

    virtual void paint(gfx::graphics& surface, const gfx::rect& area);
    /// The document, the caret and the frame of the current object, on a surface in document coordinates.
    void paint_content(gfx::graphics& surface);

    /// False when the timer is not needed any more.
    bool on_timer(int id);

    // What the host supplies

    /// `area` is in the host's coordinates.
    virtual void invalidate(const gfx::rect& area) = 0;
    /// An interval of 0 stops the timer.
    virtual void set_timer(int id, unsigned milliseconds) = 0;
    virtual void set_cursor(css::cursor cursor) = 0;
    virtual void scroll_changed(gfx::point position, gfx::size content_size) = 0;

    // What the host may decide

    virtual bool is_editable() const { return history_ != nullptr; }
    virtual bool shows_selection() const { return true; }
    virtual bool allows_clipboard_images() const { return false; }
    virtual bool height_follows_content() const { return false; }
    virtual bool check_word(std::wstring_view /*word*/) { return true; }
    /// The bytes come back, at once or later, through `set_style_data`. `named_by` is the URL of the markup or code
    /// that names the resource, where that is not the host's own; the resource is requested as its origin's.
    virtual bool request_resource(const tool::string& /*url*/, view::data_kind /*kind*/,
                                  const tool::string& /*named_by*/ = {}) {
        return false;
    }
    /// Where the markup that is handed to the editor now comes from, where that is of another origin than its host:
    /// what it names is requested as that origin's (`document::markup_source`). Empty for the host's own.
    virtual tool::string handed_source() const { return {}; }
    /// Whether the bytes of the document's image under `url` may go to whoever has the document written or saved now.
    virtual bool may_give_image(const tool::string& /*url*/) const { return true; }
    /// A part of the host's area beside the document that the mouse acts on; 0 for none.
    virtual int extra_area_at(gfx::point /*point*/) const { return 0; }

    // What the host may want to know

    virtual void selection_changed() {}
    /// The caret has moved, or the formats there have changed; `forced` when nothing but the pending format has.
    virtual void caret_context_changed(bool /*forced*/) {}
    /// After every edit, undo and redo.
    virtual void content_changed() {}
    /// A layout of the document has placed this many runs of text.
    virtual void laid_out(std::int64_t /*runs*/) {}
    /// Whether something can be undone has changed.
    virtual void modified_changed(bool /*modified*/) {}
    /// The view has another size, or has followed the caret.
    virtual void view_changed() {}
    /// The editor has let go of its document, and so should the host of every element of it.
    virtual void document_detached() {}

    // What the operations remember between calls

    /// The column that the caret keeps while it moves up and down, in document coordinates.
    int desired_x = 0;
    /// What the last alignment command set; asking for it again takes it back.
    css::alignment current_alignment = css::alignment::unset;
    /// The text of an input method that stands in the document, outside the history.
    struct shown_composition {
        bookmark start;
        int length = 0;
    } composition;
    /// What the mouse handling keeps between events.
    struct mouse_tracking {
        /// A press inside the selection may become a drag of it.
        bool may_drag = false;
        bool left_button = false;
        /// The element under the mouse of a read-only editor.
        tool::handle<element> hot;
    } mouse;

protected:
    void set_view_origin(gfx::point origin) { view_origin_ = origin; }

private:
    void request_image(const tool::string& url, const tool::string& named_by) override {
        request_resource(url, view::data_kind::image, named_by);
    }

    tool::string generator_name_;
    style default_style_;
    style_sheet style_sheet_;
    tool::handle<richtext::document> document_;
    std::unique_ptr<undo_stack> history_;
    richtext::selection selection_{*this};
    format_word pending_format_;
    gfx::point view_origin_;
    gfx::size view_size_;
    gfx::point scroll_position_;
    bool untitled_ = false;
    bool has_focus_ = false;
};

/// The element or its nearest ancestor that the editor follows the mouse over, or null.
element* find_marked_ancestor(element* node);

} // namespace richtext
