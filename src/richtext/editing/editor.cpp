#include "richtext/editing/editor.h"

#include "richtext/document/range_cover.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/typing.h"
#include "tool/utf8.h"

namespace richtext {
namespace {

/// What stays in view around the caret.
constexpr int visible_margin = 10;
constexpr int steps_per_page = 10;

/// Tells the blocks and tables, while they paint, what is selected.
class selection_painting final : public paint_context {
public:
    explicit selection_painting(const editor& source)
        : editor_(source), table_(current_object(source, context::table)) {
        const selection& current = source.selection();
        if (source.shows_selection() && current.mode() == selection_mode::range)
            cover_ = cover_of(current.start(), current.end());
    }

    char_range selected_chars(text_block& block) override {
        const bool is_head = &block == cover_.head, is_tail = &block == cover_.tail;
        if (!is_head && !is_tail && !is_covered(block))
            return {};
        return {is_head ? cover_.head_offset : 0, is_tail ? cover_.tail_offset : block.length()};
    }

    bool has_focus() const override { return editor_.has_focus(); }
    bool is_current_table(table_element& table) override { return &table == table_; }
    bool is_selected_cell(cell_element& cell) override { return editor_.selection().contains_cell(cell); }

private:
    bool is_covered(const element& block) const {
        for (const auto& [parent, from, to] : cover_.spans) {
            for (const element* node = &block; node; node = node->parent()) {
                if (node->parent() == parent && node->index() >= from && node->index() < to)
                    return true;
            }
        }
        return false;
    }

    const editor& editor_;
    const element* table_;
    range_cover cover_;
};

/// How far a view of `extent` has to scroll to show `wanted`, which is relative to it.
int distance_to_show(gfx::span wanted, int extent) {
    return wanted.first < 0 ? wanted.first : std::max(wanted.last - extent, 0);
}

} // namespace

editor::editor(bool with_undo, tool::string generator_name)
    : generator_name_(std::move(generator_name)), history_(with_undo ? std::make_unique<undo_stack>(*this) : nullptr) {
    default_style_.font_family = "Verdana";
    default_style_.font_size = css::length::pt(10000);
}

// The document

void editor::attach_document(tool::handle<richtext::document> attached) {
    detach_document();
    document_ = std::move(attached);
    if (document_)
        document_->set_owner(*this);
}

tool::handle<document> editor::detach_document() {
    if (!document_)
        return nullptr;
    remove_composition(*this);
    selection_.drop();
    mouse = {};
    if (history_)
        history_->clear();
    pending_format_ = {};
    tool::handle<richtext::document> detached = std::exchange(document_, nullptr);
    document_detached();
    return detached;
}

void editor::take_document(editor& other) {
    attach_document(other.detach_document());
    document_changed();
}

void editor::create_object_views() {
    for (object_element* object : document_->object_elements()) {
        if (!object->renderer())
            object->set_renderer(make_placeholder_renderer());
    }
}

void editor::document_changed() {
    relayout();
    refresh();
    if (selection_.state() != caret_state::none)
        ensure_visible(selection_.caret_rect());
}

void editor::set_focused(bool focused) {
    has_focus_ = focused;
    selection_.set_focus_lost(!focused);
}

// The pending format

int editor::toggle_pending_format(command code, int entry) {
    const auto toggle = [&](int& field) { return field = field == entry ? 0 : entry; };
    switch (code) {
    case command::toggle_format_a: return toggle(pending_format_.format_a);
    case command::toggle_format_b:
    case command::link: return toggle(pending_format_.format_b);
    case command::clear_format_a: return pending_format_.format_a = 0;
    case command::clear_format_b: return pending_format_.format_b = 0;
    default: return entry;
    }
}

void editor::take_pending_format(const bookmark& position) {
    if (position.is_attached())
        pending_format_ = position.format_word().without_object();
    caret_context_changed(false);
}

// Styles and resources

void editor::set_style_sheet_text(std::wstring_view text, const tool::string& url) {
    style_sheet_.parse(text, url);
    if (document_)
        document_->reset_styles();
}

bool editor::set_style_data(const tool::string& url, view::data_kind kind, gfx::byte_view bytes) {
    if (kind == view::data_kind::image)
        return document_ && document_->set_image_data(url, bytes);
    if (kind != view::data_kind::style_sheet)
        return false;
    set_style_sheet_text(tool::utf8_decode(bytes), url);
    return true;
}

// The view

void editor::set_view_size(gfx::size size) {
    view_size_ = size;
    if (document_) {
        relayout();
        view_changed();
    }
}

bool editor::scroll_to(gfx::point position) {
    if (!document_)
        return false;
    const gfx::size content = document_->content_size();
    position = {std::max(std::min(position.x, content.width - view_size_.width), 0),
                std::max(std::min(position.y, content.height - view_size_.height), 0)};
    const bool moved = std::exchange(scroll_position_, position) != position;
    scroll_changed(position, content);
    if (moved) {
        refresh();
        selection_.update_caret_rect();
    }
    return moved;
}

bool editor::scroll_by(bool vertical, view::scroll_code code, int position) {
    if (!document_)
        return false;
    const gfx::size content = document_->content_size();
    const int page = vertical ? view_size_.height : view_size_.width;
    gfx::point wanted = scroll_position_;
    int& place = vertical ? wanted.y : wanted.x;
    switch (code) {
    case view::scroll_code::to_start: place = 0; break;
    case view::scroll_code::to_end: place = vertical ? content.height : content.width; break;
    case view::scroll_code::step_forward: place += page / steps_per_page; break;
    case view::scroll_code::step_back: place -= page / steps_per_page; break;
    case view::scroll_code::page_forward: place += page; break;
    case view::scroll_code::page_back: place -= page; break;
    case view::scroll_code::to_position: place = position; break;
    default: break;
    }
    return scroll_to(wanted);
}

bool editor::auto_scroll(gfx::point point) {
    point -= view_origin_;
    const gfx::point beyond = {distance_to_show({point.x, point.x}, view_size_.width),
                               distance_to_show({point.y, point.y}, view_size_.height)};
    return scroll_to(scroll_position_ + gfx::point{beyond.x, 2 * beyond.y});
}

bool editor::ensure_visible(const gfx::rect& area) {
    if (!document_)
        return false;
    const gfx::rect content(document_->content_size());
    const gfx::rect wanted = (area.inflated(visible_margin, visible_margin) & content) - scroll_position_;
    const gfx::point distance = {distance_to_show(wanted.columns(), view_size_.width),
                                 distance_to_show(wanted.rows(), view_size_.height)};
    // A view that has no size yet would scroll to the far corner, and stay there.
    if (distance == gfx::point() || view_size_.empty())
        return true;
    const bool moved = scroll_to(scroll_position_ + distance);
    view_changed();
    return moved;
}

void editor::relayout() {
    if (!document_)
        return;
    gfx::graphics surface;
    const std::int64_t runs_before = document_->runs_laid_out;
    document_->layout(surface, view_size_);
    laid_out(document_->runs_laid_out - runs_before);
    scroll_to(scroll_position_);
    selection_.update_caret_rect();
}

void editor::refresh() {
    if (!view_size_.empty())
        invalidate({view_origin_, view_size_});
}

void editor::paint(gfx::graphics& surface, const gfx::rect&) {
    surface.set_origin(scroll_position_);
    paint_content(surface);
}

void editor::paint_content(gfx::graphics& surface) {
    if (!document_)
        return surface.fill_rect(gfx::rect(view_size_), css::system_color(COLOR_3DFACE));
    selection_painting painting(*this);
    document_->paint(surface, painting);

    if (!selection_.is_dragged() && (!is_editable() || !shows_selection() || composition.length > 0))
        return;
    selection_.paint_caret(surface);
    if (const element* framed = framed_object(*this); framed && framed != root())
        surface.draw_dotted_frame(framed->document_border_rect(), css::system_color(COLOR_HIGHLIGHT), frame_thickness,
                                  frame_pattern);
}

bool editor::on_timer(int id) {
    if (id != caret_blink_timer || selection_.state() == caret_state::none || !is_editable())
        return false;
    selection_.blink();
    return true;
}

element* find_marked_ancestor(element* node) {
    while (node && !node->is_hot())
        node = node->parent();
    return node;
}

} // namespace richtext
