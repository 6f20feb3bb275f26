#pragma once

#include "dom/attribute_list.h"
#include "dom/behavior/handler_chain.h"
#include "dom/child_list.h"
#include "dom/dictionary.h"
#include "dom/element_state.h"
#include "dom/fwd.h"
#include "dom/layout/out_of_flow_list.h"
#include "dom/sides.h"
#include "dom/style.h"
#include "gfx/geometry.h"
#include "platform/win32.h"
#include "tool/chars.h"
#include "tool/object.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dom {

/// The most elements that a path from a root to a leaf may hold. The tree builder and `element::insert_child` keep to
/// it, which lets styles, layout, painting and hit tests recurse within a host's stack of one megabyte.
inline constexpr int max_tree_depth = 256;

/// The unit that stands for a child element in the text of a text block: the k-th placeholder is child k. Plain text
/// never holds a unit of the private-use range, so none can be taken for one.
inline constexpr wchar_t placeholder = 0xE000;

constexpr bool is_placeholder(wchar_t unit) {
    return unit >= placeholder && unit <= 0xF8FF;
}

/// `text` with a question mark for every unit of the placeholder range.
std::wstring plain_text(std::wstring_view text);

/// Below this many children, the list of an element grows by one at a time: most elements have one or two children,
/// and keep them for as long as the document lives.
inline constexpr int few_children = 4;

/// What `element::tab_index` answers for an element outside the tab order.
inline constexpr int no_tab_index = INT_MIN;

/// A measure in pixels, or none: `std::optional<int>` in the room of an `int`. None is the least `int`, which no
/// measure reaches (sums of sizes stop at `css::largest_sum_pixels`); a measure given as that value keeps the next one.
class optional_pixels {
public:
    constexpr optional_pixels() noexcept = default;
    constexpr optional_pixels(std::nullopt_t) noexcept {}
    constexpr optional_pixels(int pixels) noexcept : pixels_(pixels == none ? none + 1 : pixels) {}
    constexpr optional_pixels(const std::optional<int>& pixels) noexcept
        : pixels_(pixels ? optional_pixels(*pixels).pixels_ : none) {}

    constexpr bool has_value() const noexcept { return pixels_ != none; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    constexpr int operator*() const noexcept { return pixels_; }
    constexpr int value() const {
        if (!has_value())
            throw std::bad_optional_access();
        return pixels_;
    }
    constexpr int value_or(int fallback) const noexcept { return has_value() ? pixels_ : fallback; }
    constexpr void reset() noexcept { pixels_ = none; }
    constexpr operator std::optional<int>() const noexcept {
        return has_value() ? std::optional<int>(pixels_) : std::nullopt;
    }

    friend constexpr bool operator==(optional_pixels, optional_pixels) = default;
    friend constexpr bool operator==(optional_pixels a, int b) noexcept { return a == optional_pixels(b); }
    friend constexpr bool operator==(optional_pixels a, std::nullopt_t) noexcept { return !a.has_value(); }

private:
    static constexpr int none = INT_MIN;
    int pixels_ = none;
};

/// The sizes that an element's content asks for; each is empty until it was measured.
struct intrinsic_sizes {
    optional_pixels min_width, max_width, height;
    optional_pixels max_height; ///< Only the wrapping and grid flows measure it.

    friend bool operator==(const intrinsic_sizes&, const intrinsic_sizes&) = default;
};

/// A margin or a gap: fixed pixels, and its weight in the sharing of free space (100 is one share).
struct spacing {
    int pixels = 0;
    int share = 0;
};

struct scroll_info {
    gfx::point position;
    gfx::size client; ///< The area in which the content shows.
    gfx::rect extent; ///< The area that the content covers.
};

/// The first line of text in an element or in the first children inside it, in the element's content coordinates.
struct first_line {
    int top = 0;
    int height = 0;
    int baseline = 0;
};

/// How a scroll is shown: by repainting, by moving the window's pixels at once, or by moving them in steps.
enum class scroll_mode : int { refresh = 0, plain = 1, smooth = 2 };

using element_test = std::function<bool(element&)>;

/// A node of the document tree. It owns its children, attributes, styles and behaviours, and holds the boxes that
/// layout gave it. There is one class for each content kind; `create_element` picks it.
///
/// Styles and layout are lazy. A change only marks them stale and queues the element in its view's `update_list`, so
/// most queries may resolve a style or measure, and are not const. A `view` argument is the element's own view.
///
/// An element's own coordinates start at the top-left corner of its content box. Rectangles are inclusive.
class element : public tool::object {
public:
    /// Selects the constructor for the rows and cells that a table makes for itself: they have no unique id.
    struct anonymous {};

    /// Does not make the element a child of `parent`.
    element(element* parent, html::tag tag);
    element(anonymous, html::tag tag);
    element& operator=(const element&) = delete;
    ~element() override;

    // Identity and place.
    int uid = 0;
    element* parent = nullptr; ///< Not counted; cleared when the element leaves its parent.
    html::tag tag;
    int index = -1;      ///< Among the parent's children.
    child_list children; ///< A slot may be null, and every walk skips those.
    attribute_list attributes;
    element_state state = element_state::none; ///< The stored bits. Writing them directly restyles nothing.
    element_flags flags = element_flags::none;

    // What layout found.
    gfx::point position; ///< Of the content box, in the content coordinates of `coordinate_parent`.
    gfx::size size;      ///< Of the content box.
    edges margin, border, padding;
    intrinsic_sizes intrinsic;
    gfx::size last_layout{-1, -1}; ///< The size last laid out at; -1 or 0 for none.
    gfx::size notified_size;       ///< The client size at the last size notice.
    gfx::size notified_intrinsic;  ///< The minimum intrinsic width and the intrinsic height at that notice.
    int cached_baseline = 0;       ///< Each class keeps its own measure here; 0 until it does.

    /// The behaviours, in the order in which they are asked. Changed through `attach_behavior` and its kin only.
    const behavior::handler_chain& behaviors() const { return extras().behaviors; }

    /// The running animation, or null.
    view::animation* animation() const { return extras_ ? extras_->animation.get() : nullptr; }
    /// Puts in the running animation, or null, and answers the one before.
    tool::handle<view::animation> exchange_animation(view::animation* running);

    /// The positioned elements that this one contains; an empty list for most elements, which keep no room for one.
    const out_of_flow_list& out_of_flow() const { return extras().out_of_flow; }
    out_of_flow_list& own_out_of_flow() { return own_extras().out_of_flow; }
    /// The list, while it holds an entry.
    out_of_flow_list* out_of_flow_if_any() {
        return extras_ && !extras_->out_of_flow.empty() ? &extras_->out_of_flow : nullptr;
    }
    /// Made when the first float is placed here; null until then.
    float_context* floats() const { return extras().floats.get(); }

    /// The URL of the markup or code that made the element or wrote its attributes, where that is of another origin
    /// than its document (`view::foreign_source`); empty when its document's own did. Where several of other origins
    /// did, the least of them (`view::least_source`): of two servers, `view::mixed_source`. The scripts of its style
    /// attribute have that origin.
    const tool::string& markup_source() const { return extras().markup_source; }
    /// Takes `source` into `markup_source`, as the least of it and what made or wrote the element before, whichever
    /// came first. Once marked as another origin's, the element stays so.
    void mark_markup_source(const tool::string& source);
    /// Marks a copy as made by code of `source` as well (`mark_markup_source`). The values that the original kept in
    /// force for the user's input against such code (`input_attribute`) are the original's alone: the copy is that
    /// code's markup, and its settings are what it holds.
    void mark_copied_by(const tool::string& source);
    /// The URL of the markup that made the element, where that is of another origin than its document; empty when its
    /// document's own made it, whatever code wrote its attributes since.
    tool::string maker_source() const {
        if (has_flag(element_flags::source_by_write))
            return {};
        return extras().maker_source.empty() ? markup_source() : extras().maker_source;
    }
    /// The URL of what gave the attribute its value, as `markup_source` keeps it: the code that last wrote it, else the
    /// markup that made the element. What the value names is asked for as that origin's, whoever wrote the others.
    const tool::string& attribute_source(html::attr atom) const;
    /// Who chose the attribute's value, as `markup_source` keeps it: the code that last wrote it, else the markup that
    /// made the element (`maker_source`), whatever code wrote the others.
    tool::string attribute_giver(html::attr atom) const;
    /// Records that code of `source` (empty for the document's own, and for the host) wrote the attribute, and marks
    /// the element as `mark_markup_source` does; nothing where `attribute_source` and `attribute_giver` answer `source`
    /// already. The later writer gives the value; the element's `markup_source` stays the least of them all.
    void mark_written(html::attr atom, const tool::string& source);
    /// Whether the attribute chooses where the user's input goes: a tab index, a button's role or a form's default, a
    /// label's target or an access key. What gives those is judged as what may move the focus (`input_attribute`).
    static bool routes_input(html::attr atom);
    /// Whether the attribute is an access key ("accesskey" or "accesskey-alt").
    static bool is_access_key(html::attr atom);
    /// Whether an attribute or a setting kept in force (`input_attribute`) gives the element an access key.
    bool has_access_key() const;
    /// Lists the element among those that may have an access key (`with_access_keys_below`) where its attributes or
    /// the settings it keeps in force give one. Whatever replaces `attributes` directly calls it after.
    void list_access_keys();
    /// The elements below `root`, in document order and without entering the documents of frames, that have an access
    /// key or keep one in force (`input_attribute`): a superset, which costs in the number of such elements of the
    /// thread, not in the size of the document.
    static element_list with_access_keys_below(element& root);
    /// `matches`, elements below `root` in document order, together with the elements below `root` that keep a setting
    /// for the user's input in force against code that changed it since (`input_attribute`), where their attributes
    /// may no longer show it: each once, in document order, without entering the documents of frames. It costs in the
    /// number of `matches` and of such elements of the thread, not in the size of the document.
    static element_list holding_inputs_below(element& root, const element_list& matches);
    /// The "iframe" elements below `root`, as `with_access_keys_below` gives them.
    static element_list frames_below(element& root);
    /// Lists the element among the frames (`frames_below`) where it is an "iframe"; whatever changes `tag` calls it.
    void list_frame();
    /// Whether what the markup of both says came from the same resources, so that the same attributes name the same.
    bool has_markup_sources_of(const element& other) const {
        return markup_source() == other.markup_source() &&
               extras().attribute_writers == other.extras().attribute_writers;
    }
    float_context& own_floats();
    void drop_floats();

    /// Code with fewer powers than local code (`view::actor::is_narrowed`) that changed the element, or what its style
    /// follows from, since that style was last resolved; null when no such code did. What the new style sets going
    /// is done on its behalf as well.
    /// Its view keeps the record (`view::cause_records`).
    std::shared_ptr<const view::actor> changed_by();
    /// Remembers whoever acts now as one who changed the element, when that is such code and the element is in a
    /// view.
    void note_changer();
    /// Gives every element of `page` that its own code changed without a record, and whose style has not followed
    /// since, the record of that code, as the page is first given text of another origin.
    static void record_own_changes(view::document& page);

    /// The bytes of what scripts have stored into the element and it still holds (`css::charge_stored`).
    std::int64_t script_stored_bytes() const { return extras().script_stored_bytes; }
    void set_script_stored_bytes(std::int64_t bytes) {
        if (bytes || extras_)
            own_extras().script_stored_bytes = bytes;
    }

    /// The declarations set at run time, or null.
    const tool::handle<dom::style>& inline_style() const { return extras().inline_style; }
    void set_inline_style(tool::handle<dom::style> declarations);
    /// Where the parent's flow would put this one, were it not out of flow.
    const std::optional<gfx::point>& flow_position() const { return extras().flow_position; }
    void set_flow_position(std::optional<gfx::point> place);
    /// The list that holds this one; kept by that list.
    out_of_flow_list* listed_in() const { return extras().listed_in; }
    void set_listed_in(out_of_flow_list* list);

    // ---- Class queries and copying ----

    virtual dom::content_kind content_kind() const = 0;
    virtual block* as_block() { return nullptr; }
    virtual text_block* as_text_block() { return nullptr; }
    bool is_block() const { return content_kind() != content_kind::text_flow && content_kind() != content_kind::row; }
    bool is_text_block() const { return content_kind() == content_kind::text_flow; }
    bool is_table() const { return content_kind() == content_kind::table; }
    bool is_document() const { return has_flag(element_flags::document); }
    bool is_container() const { return is_block(); }
    bool has_text() const { return is_text_block(); }

    /// A text block that is flowed into the lines of an ancestor.
    bool is_inline();
    bool is_block_level() { return !is_inline(); }
    bool is_inline_tag() const;

    /// Whether the element is written without an end tag.
    virtual bool is_void() const { return false; }
    virtual bool is_loaded() { return true; }
    behavior::control_type control_type();

    /// A deep copy with a new identity, and without parent, run-time style, behaviours or passing states.
    virtual tool::handle<element> clone() = 0;
    virtual void copy_content_from(element& source);

    // ---- Tree queries ----

    /// The nearest document at or above the element, or null.
    view::document* document();
    view::view* view();
    element& root();

    /// The number of elements from the root down to this one, both included.
    int depth() const;
    int child_count() const { return children.size(); }

    /// Null for an empty slot and for an index out of range.
    virtual element* child_at(int index) const;
    element* next_sibling() const;
    element* previous_sibling() const;
    virtual bool is_last_child() const;
    bool is_descendant_of(const element* ancestor, bool include_self) const;

    /// As `is_descendant_of`, but from a shown popup the way leads on to the element that it was shown for.
    bool is_inside(view::view& view, const element* ancestor, bool include_self) const;

    /// The root's index, and then the position of each element in its parent down to this one.
    std::vector<int> index_path() const;

    /// Offers this element and then its descendants, in document order, until `action` answers true. A child that
    /// `skip` accepts is left out with all that it holds.
    bool visit(const element_test& action, const element_test& skip = {}, int max_depth = INT_MAX);

    /// As `visit`, but each element comes after its content, and before that comes the popup that it owns.
    bool visit_positions(view::view& view, const element_test& action, const element_test& skip = {},
                         int max_depth = INT_MAX);

    /// The first element, in document order, with exactly this id.
    element* find_by_id(std::wstring_view id, bool test_self);

    // ---- Changing the tree, with the view kept up to date ----

    /// Moves `child` into `parent`; in a text block `index` is a text position. Refuses what a table or row cannot
    /// hold, a child that holds the parent, and a tree deeper than `max_tree_depth`.
    static bool insert_child(element* parent, int index, element* child);

    /// Takes `child` out of its parent. It keeps its behaviours if others still hold it, unless `force` is set.
    static bool detach(element* child, bool force = false);

    void clear_content(view::view* view);

    // `other` gives up its children, which then read their states from their attributes.
    virtual void swap_content(view::view& view, element& other);
    virtual void adopt_children(view::view& view, element& other, bool at_end);

    /// `index` is a child's index; with `replace` that child is removed.
    virtual void adopt_children_at(view::view& view, element& other, int index, bool replace);

    /// Right behind `child`, which is one of the children.
    virtual void adopt_children_after(view::view& view, element& other, const element& child) {
        adopt_children_at(view, other, child.index + 1, false);
    }

    /// Reads the states of the subtree from its attributes, resolves its styles and tells its behaviours.
    virtual void init_states_from_attributes(view::view& view);

    /// Lets go of the behaviours, animations and windows of the subtree.
    virtual void detach_from_view(view::view& view);

    /// The view that a root of a tree outside every document left with the behaviours of its subtree still attached,
    /// and that view's thread; null and 0 for every other element.
    struct departure {
        view::view* from = nullptr;
        std::uint32_t thread = 0;
    };
    departure departed() const { return extras().departed; }
    void set_departed(departure left);

    // ---- Changing the child list alone ----

    /// These answer the index that the child got; a text block answers its new text length.
    virtual int child_list_append(element& child);
    virtual int child_list_insert(element& child, int index);

    /// False when it is no child of this element.
    virtual bool child_list_remove(element& child);
    virtual void remove_child_at(int /*index*/) {}
    void remove_from_parent();

    /// Hands the child out and leaves its slot null.
    virtual tool::handle<element> take_child_at(int /*index*/) { return {}; }
    virtual bool insert_child_at(int /*index*/, element& /*child*/) { return false; }

    /// Moves the source's positions from `from` up to `to` here; answers the index after the last one.
    virtual int move_children_from(int /*index*/, element& /*source*/, int /*from*/, int /*to*/) { return 0; }

    /// The children for changing. What was worked out about the subtrees of this element and its ancestors is
    /// forgotten.
    element_list& edit_children();

    /// Releases the children and the text.
    virtual void drop_content();
    void release_children();

    // ---- Text and values ----

    /// The element's own units: the content of a text block with its placeholders, or the text of a script or control.
    const std::wstring& text() const { return text_; }

    /// For changing the units in place. The caller keeps the placeholders in step with the children, resets the
    /// intrinsic sizes, and does not keep the reference.
    std::wstring& edit_text() {
        ++text_revision_;
        return text_;
    }

    /// Replaces the content with plain text, unless a behaviour takes it.
    bool set_text(std::wstring_view text);

    /// A block gets a new text child; a text block has its text replaced. Either queues an update.
    virtual bool append_text(std::wstring_view /*text*/) { return false; }

    /// These answer the new text length; a block answers its new child count.
    virtual int append_text_run(std::wstring_view /*units*/) { return 0; }
    virtual int insert_char(wchar_t /*unit*/, int /*position*/) { return 0; }
    int append_char(wchar_t unit) { return append_text_run({&unit, 1}); }

    virtual tool::ustring inner_text();
    virtual void write_text(tool::text_sink& sink);
    void write_markup(tool::text_sink& sink, bool outer);

    /// The behaviours are asked first; without their answer the value is the element's text.
    virtual bool set_value(const tool::value& value);
    virtual bool get_value(tool::value& value);

    // ---- Attributes ----

    tool::ustring id() const { return attributes.get(html::attr::id); }
    css::direction direction_attribute() const;

    /// These run the hooks and queue a restyle where a rule depends on the attribute, without waking the view. They
    /// answer whether a hook reacted. Code that acts now is recorded as the attribute's writer (`mark_written`).
    bool set_attribute(html::attr atom, tool::ustring text);
    bool remove_attribute(html::attr atom);
    /// Empties the attribute list directly, without hooks or a restyle; code that acts now is recorded as the writer
    /// of each attribute that it takes away.
    void clear_attributes();

    /// Replaces all attributes and runs the hooks, but queues nothing.
    void set_attributes(const attribute_list& list);
    void copy_attributes_from(const element& source) {
        attributes = source.attributes;
        list_access_keys();
    }
    virtual bool on_attribute_set(html::attr atom, const tool::ustring& text);
    virtual bool on_attribute_removed(html::attr atom);

    // ---- State ----

    /// Whether any of the bits is stored.
    bool has_state(element_state bits) const { return any(state & bits); }
    bool has_flag(element_flags flag) const { return any(flags & flag); }
    void set_flag(element_flags flag, bool on = true) { flags = on ? flags | flag : flags & ~flag; }

    /// The stored bits with the derived ones; with `full`, disabled and read-only are inherited from the ancestors.
    element_state get_state(bool full = false);

    /// Whether the element or an ancestor has the bit.
    bool is_disabled() const;
    bool is_read_only() const;
    bool is_empty();

    /// These change bits, and restyle, repaint and start transitions as the style sheets ask.
    bool set_state(view::view& view, element_state bits);
    bool clear_state(view::view& view, element_state bits);
    bool set_focus_state(view::view& view, bool by_keyboard);
    bool clear_focus_state(view::view& view);

    /// The way in for hosts and scripts: the focus goes through the view, and behaviours may take over a change of
    /// `current` or `checked`. Without a view the bits are only stored.
    bool request_set_state(element_state bits, view::view* view);
    bool request_clear_state(element_state bits, view::view* view);

    /// These only store; expanded and collapsed give way to each other.
    void store_state(element_state bits);
    void erase_state(element_state bits);

    // ---- Styles ----

    /// The computed style, resolved when it is not. Keep a `style_handle` to use it across a change of the element.
    const dom::style& computed_style(view::view& view, bool notify = true) {
        return is_style_unresolved() ? resolve_style(view, notify) : *style_;
    }

    /// Outside a view this is the style that the element holds, which may be the unresolved one.
    const dom::style& computed_style() { return is_style_unresolved() ? resolve_style_in_view() : *style_; }

    /// The record as it stands, which may be `unresolved_style()`.
    const dom::style& held_style() const { return *style_; }
    void set_held_style(const dom::style& record);
    bool is_style_unresolved() const { return style_.get() == &unresolved_style(); }

    /// The style that the behaviours were last brought up to date with.
    const dom::style& previous_style() const { return *previous_style_; }
    /// Answers the style that it replaces.
    style_handle set_previous_style(style_handle record);

    /// Makes this element's style unresolved, and nothing else.
    void forget_style() { set_held_style(unresolved_style()); }
    /// The resolved styles that elements of this thread have forgotten, each to be resolved again when it is asked for.
    static std::int64_t styles_forgotten() noexcept;
    void resolve_subtree_styles(view::view& view);

    /// Runs the cascade into `target`.
    void apply_style_rules(view::view& view, view::document& document, dom::style& target);
    void enum_style_rules(style_source_visitor& visitor);
    virtual void apply_presentational_attributes(dom::style& target);

    /// The class's last word on a computed style, after inheritance.
    virtual void adjust_direction(view::view& view, dom::style& target);

    /// The previous sibling's style, if this element would compute the same.
    virtual const dom::style* style_of_like_sibling();

    /// Brings behaviours, animations and the lists of positioned elements up to date with a new computed style.
    void sync_style_behaviors(view::view& view);

    /// Told when either style replaces or transforms the text.
    virtual void on_style_changed(view::view&, const dom::style& /*old_style*/, const dom::style& /*new_style*/) {}

    // These change one property of the run-time style and queue an update.
    /// A run-time declaration, declared by the resource at `declared_by` (the URL of the code that sets it, where that
    /// is not the document's own): what the value names is asked for as that resource's, and a behaviour that it names
    /// acts with that resource's origin.
    void set_style_text(std::string_view name, std::wstring_view value_text, std::string_view declared_by = {});
    void set_style_property(std::string_view name, const tool::value& value, std::string_view declared_by = {});
    void clear_style_property(std::string_view name);

    /// The run-time style, made when there is none.
    dom::style& ensure_inline_style();

    // ---- What the style says ----

    /// The display as layout takes it: none for what takes no room in flow, block for floats and positioned elements.
    virtual css::display display();

    /// The display that the parent's layout gives the element, which is what sizes it too: also block for an inline
    /// element whose parent holds no lines.
    virtual css::display layout_display(view::view& view);

    /// A running animation may keep an element visible, and keep it from collapsing.
    bool is_visible();
    bool is_visible_in(view::view& view);
    bool is_collapsed();
    bool is_collapsed_in(view::view& view);

    /// Whether the element and its ancestors, up to the nearest shown popup, are visible.
    bool is_chain_visible();

    /// The root of a shown popup, or positioned as one.
    bool is_popup();

    /// Positioned absolutely or fixed.
    bool is_out_of_flow() { return computed_style().is_out_of_flow(); }
    bool is_floating() { return computed_style().is_floating(); }

    /// Unset reads as none.
    css::float_side float_side();
    int z_index();
    bool preserves_white_space();
    virtual bool establishes_float_context();
    virtual bool has_content_independent_size(view::view& view);
    virtual bool uses_image(view::view& view, const image_ref& image);
    bool accepts_drop_of(view::view& view, element& dragged);
    gfx::font* font(view::view& view);

    /// A setting named with its dash ("-for"): the attribute without the dash, else the computed style's declaration.
    std::optional<tool::ustring> style_attribute(std::string_view name);
    /// Who gave that setting, where it is of another origin than the document (`view::foreign_source`): the markup
    /// that wrote the attribute, or the resource that declared it. Empty for the document's own.
    tool::string style_attribute_source(std::string_view name);

    // ---- Marking styles and layout stale. The walks skip popup-positioned children, but for `reset_style_deep`. ----

    /// Queues the element in its view, if it has one, and wakes the view.
    void request_update(bool relayout);

    /// Nothing while the style is unresolved. With `deep`, the intrinsic sizes and the children's styles go too.
    virtual void drop_style(bool deep);
    virtual void reset_style_deep();
    virtual void reset_intrinsic_sizes() { intrinsic = {}; }
    virtual void reset_layout_sizes() { last_layout = {}; }
    void reset_children_styles(bool deep, int last_index = INT_MAX);
    void reset_style_and_previous(bool deep);

    /// Drops the styles from here up to the first element with an overflow.
    void content_changed();

    /// Lays the element out again if forced or unresolved, and repaints it with its positioned descendants.
    void reset_style(view::view& view, bool force);

    /// Lays out again the topmost elements of the subtree whose styles were dropped.
    void relayout_unresolved(view::view& view);
    virtual bool needs_measure() { return !intrinsic.min_width || !intrinsic.height; }

    // ---- Behaviours and windows ----

    void attach_named_behavior(view::view& view, std::string_view name, std::string_view named_by = {});
    void attach_behavior(view::view& view, behavior::event_handler& handler);
    void detach_named_behavior(view::view& view, std::string_view name);
    void detach_behavior(view::view& view, behavior::event_handler& handler);
    void detach_all_behaviors(view::view& view);
    behavior::event_handler* find_behavior(std::string_view name) const { return behaviors().find(name); }
    std::vector<std::string> style_behavior_names() const;

    /// The caret of the first behaviour that has one.
    bool behaviors_query(view::view& view, gfx::rect& caret);

    /// The window of a host control, a popup or a document.
    HWND own_window() const { return extras().own_window; }
    void set_own_window(HWND window);

    /// The nearest own window at or above the element, or that of the root.
    HWND host_window(bool of_root);

    // ---- Default handling of events: states and scripts, and then the element's behaviours ----

    virtual bool on_mouse(view::view& view, view::mouse_event& event);
    virtual bool on_key(view::view& view, view::key_event& event);
    virtual bool on_focus(view::view& view, view::focus_event& event);
    virtual bool on_control_event(view::view& view, behavior_event& event);
    virtual bool on_scroll_request(view::view& view, view::scroll_event& event);
    bool on_command(view::view& view, view::command_event& event);
    bool on_timer(view::view& view, int timer_id);

    /// A posted event that is meant for this element alone.
    bool on_element_event(view::view& view, behavior_event& event);
    /// Asks for the menu at `url`, as named by `named_by` (`view::foreign_source`) when that is not empty.
    element* load_menu(view::view& view, std::string_view url, std::string_view named_by, behavior_event& event);
    bool is_focusable();
    virtual int tab_index();
    /// A setting that chooses where the user's input goes, as it is in force for that: its text, none for none, and
    /// who gave it, as `attribute_giver` answers it.
    struct input_setting {
        std::optional<tool::ustring> text;
        tool::string giver;
    };
    /// The value of an attribute that chooses where the user's input goes (`routes_input`), as what may move the focus
    /// to the element gave it (`view::view::may_send_input`): its markup, or code that may act for it. Where code that
    /// may not has overwritten or removed it since, the value from before, with who gave that; where only such code
    /// gave one, none. What code reads back of the attribute is what it wrote all the same.
    input_setting input_attribute(html::attr atom);

    /// The element that the "-for" setting names, else this one. `as_routed` reads a "for" attribute as it is in force
    /// for the user's input (`input_attribute`).
    element& for_target(bool visible_only, bool as_routed = false);

    // ---- Calls, arrivals and scripts ----

    bool on_method_call(view::view& view, behavior::method_call& call);
    virtual bool on_data_arrived(view::view& view, view::data_request& request);

    /// Tells the subtree that it was shown or hidden.
    void on_visibility_change(view::view& view, bool shown);

    /// Runs the computed style's script for an event, if it has one. True when the script cancelled the event;
    /// otherwise `result` gets the script's value.
    bool run_event_script(view::view& view, view::event_record& event, event_script which,
                          tool::value* result = nullptr);

    /// The value of a calc() length along one axis. Its percentages refer to `percent_base` when one is given, else to
    /// the parent's content size.
    tool::value evaluate_script(tool::eval::program& program, bool horizontal,
                                std::optional<int> percent_base = std::nullopt);

    // ---- Edges ----

    /// Fills `margin`, `border` and `padding` from the style; `base` is what percentages refer to.
    void compute_box_edges(view::view& view, gfx::size base);

    /// Margin, border and padding together.
    edges outer_edges() const { return margin + border + padding; }

    /// From the border box to the content box: border and padding, less a negative margin.
    gfx::point content_inset() const { return (border + padding).top_left() - margin.overhang().top_left(); }

    css::length margin_length(view::view& view, side which) { return computed_style(view).margins[which]; }
    css::length padding_length(view::view& view, side which) { return computed_style(view).paddings[which]; }

    /// 0 for a border without a style, medium for one without a width.
    css::length border_width(view::view& view, side which);

    /// Whether that margin may merge with the parent's.
    bool margin_collapses(view::view& view, side which);

    /// The element's own margin. A block's `margin_top` and `margin_bottom` also take in those of its children.
    spacing own_margin(view::view& view, side which, int base);
    virtual spacing margin_top(view::view& view, int base) { return own_margin(view, side::top, base); }
    virtual spacing margin_bottom(view::view& view, int base) { return own_margin(view, side::bottom, base); }
    spacing margin_left(view::view& view, int base) { return own_margin(view, side::left, base); }
    spacing margin_right(view::view& view, int base) { return own_margin(view, side::right, base); }

    // ---- Declared sizes and their bounds, in pixels. A limit of 0 is none. ----

    virtual int declared_min_width(view::view& view);
    virtual int declared_min_height(view::view& view);
    int width_limit(view::view& view, bool include_width);
    int height_limit(view::view& view, bool include_height, int fallback = 0);
    int width_floor(view::view& view, bool include_width);
    int height_floor(view::view& view, bool include_height);
    int preferred_width(view::view& view);
    int preferred_height(view::view& view);

    // The same with the edges that are no shares.
    int outer_min_width(view::view& view);
    int outer_min_height(view::view& view);
    int outer_min_height_below(view::view& view); ///< Without the top margin.
    int outer_preferred_width(view::view& view);
    int outer_preferred_height(view::view& view);

    /// The used size where percentages refer to `base`, or to the container.
    virtual int width_for(view::view& view, int base);
    virtual int height_for(view::view& view, int base);
    virtual int width_in_container(view::view& view);
    virtual int height_in_container(view::view& view);
    gfx::size percent_base_size(view::view& view);

    /// What the percentage heights of the children refer to, and what those of this element do.
    int definite_height(view::view& view);
    int height_base(view::view& view);

    // ---- Intrinsic sizes: measured on demand, unless the first behaviour answers ----

    virtual void measure_intrinsic(view::view& view);
    virtual int min_intrinsic_width(view::view& view);
    virtual int max_intrinsic_width(view::view& view);
    virtual int intrinsic_height(view::view& view);
    virtual int intrinsic_height_laid_out(view::view& view);

    /// The cached minimum width and height, 0 where unmeasured.
    gfx::size intrinsic_size() const { return {intrinsic.min_width.value_or(0), intrinsic.height.value_or(0)}; }

    // ---- Used sizes and baselines ----

    /// The content box; a cell adds its frame.
    virtual int width() const { return size.width; }
    virtual int height() const { return size.height; }
    virtual int last_layout_width() const { return last_layout.width; }
    virtual int last_layout_height() const { return last_layout.height; }
    virtual int outer_height(view::view& view);

    /// From the top of the margin box.
    virtual int baseline(view::view& view);
    virtual int baseline_shift(view::view& view);
    virtual int line_baseline(view::view& view) { return baseline(view); }
    virtual int line_outer_height(view::view& view) { return outer_height(view); }
    virtual gfx::span x_range(view::view&) { return {0, size.width - 1}; }
    gfx::span y_range() const { return {0, size.height}; }

    // ---- Layout passes ----

    /// The width pass: places the content in the present width, and measures the intrinsic sizes.
    virtual void layout(view::view&) {}
    virtual void layout_if_width_changed(view::view& view);

    /// The height pass.
    virtual void layout_height(view::view& view, int height);
    virtual void relayout_and_place_window(view::view& view, int height);

    /// Places the element by the corner of its border box; answers how far below it the content starts.
    int set_outer_position(gfx::point corner);

    /// Sizes the element in the room given, and lays it out there.
    void measure_and_place(view::view& view, gfx::size available);
    void layout_root(view::view& view, gfx::size available);

    /// Looks for the place to break `page`, whose rows count from `offset` above this element's content. `cut` is
    /// widened to the rows that must not be split.
    virtual bool find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height);

    // ---- Share placement ----

    /// True when shares were distributed.
    bool used_width(view::view& view, gfx::size available);
    void fill_width(view::view& view, int width);
    void fit_width(view::view& view, int width);
    void fit_height(view::view& view, int height);
    void place_vertically(view::view& view, int available_height, bool with_margins, int top);
    void fit_to_box(view::view& view, gfx::size box, gfx::size available);

    // ---- Relayout in place ----

    /// These answer whether the outer geometry stayed as it was.
    virtual bool relayout_in_place(view::view& view);
    bool refit_in_place(view::view& view);
    void update_layout(view::view& view, bool force);
    void restyle_unresolved_subtree(view::view& view);

    // ---- Floats. The last four are asked of the owner, with `y` in the coordinates of `box` or of its parent. ----

    element& float_context_owner();
    void place_left_float(view::view& view, int y, element& box);
    void place_right_float(view::view& view, int y, element& box);
    int clear_floats_y(int y, css::clear_side sides, element& box);
    int find_float_gap(int y, int band_height, int width, element& box);

    // ---- Positioned elements ----

    /// How far `position: relative` moves the box.
    gfx::point relative_offset();

    /// Sizes, places and lays out an absolute, fixed or popup element by its offsets. Along an axis without any it
    /// stands where its parent's flow would have put its content, which the second form remembers from the first.
    void place_positioned_at(view::view& view, gfx::point in_flow);
    void place_positioned(view::view& view);
    void refresh_positioned_descendants(view::view& view);

    // ---- Positions ----

    /// The element whose box positions this one when it is out of flow.
    element* containing_block();

    /// The element that `position` counts from.
    element* coordinate_parent();
    virtual element* placement_parent();

    /// The nearest element that clips or is a popup, else the document.
    element* scroll_container(bool include_self);
    virtual gfx::point position_in_document();
    virtual gfx::point position_in_view();
    gfx::point position_on_screen();
    gfx::point offset_in(const element* ancestor);

    // ---- Boxes in the element's own coordinates ----

    gfx::rect content_box();
    gfx::rect padding_box();
    gfx::rect border_box(); ///< Negative margins enlarge it.
    gfx::rect margin_box();
    gfx::rect ink_box();                         ///< All that the element paints, but for outlines.
    gfx::rect repaint_box();                     ///< With outlines.
    gfx::rect repaint_box(const gfx::rect& ink); ///< The same, from the ink box.
    gfx::rect hit_box();

    // ---- Boxes in other coordinates ----

    gfx::rect content_box_in_parent();
    gfx::rect border_box_in_parent();
    gfx::rect margin_box_in_parent();
    virtual gfx::rect ink_box_in_parent();
    gfx::rect hit_box_in_parent();
    virtual gfx::rect content_box_in_document();
    gfx::rect content_box_in_view();
    gfx::rect content_box_in_placement(const element* ancestor);
    gfx::rect border_box_in_view();
    gfx::rect margin_box_in_document();
    gfx::rect margin_box_in_view();
    gfx::rect margin_box_relative_to(element& other);
    gfx::rect ink_box_in_document();
    gfx::rect ink_box_in_view();
    gfx::rect ink_box_on_screen();

    // ---- Scrolling ----

    virtual gfx::point scroll_position() { return {}; }
    virtual void scroll_to(gfx::point) {}

    /// Asks the behaviours, and then scrolls through the view.
    bool scroll_to_position(view::view& view, gfx::point position, bool smooth);
    virtual bool scroll_into_view(view::view& view, element& descendant, bool to_top, scroll_mode mode);
    virtual dom::scroll_info scroll_info(view::view& view);
    virtual gfx::rect content_extent(view::view& view);
    virtual bool has_horizontal_scrollbar() { return false; }
    virtual bool has_vertical_scrollbar() { return false; }
    virtual void update_scrollbars(view::view&, bool /*reset*/ = false) {}

    /// Refreshes one bar; false when there is none.
    virtual bool scrollbar_event(view::view&, bool /*vertical*/) { return false; }

    /// The content box less the scroll bars: as they stand, and after laying them out.
    virtual gfx::rect scroll_area_rect() { return content_box(); }
    virtual gfx::rect scrollbar_client_rect(view::view&) { return content_box(); }
    virtual gfx::rect scrollbar_client_rect_outer(view::view& view);

    /// The part of the client rectangle that moves in a scroll.
    virtual gfx::rect scroll_client_rect_at(view::view& view) { return scrollbar_client_rect(view); }
    gfx::point to_scroll_coordinates(gfx::point point) { return point - scroll_position(); }

    // ---- Painting. `origin` is the corner of the content box on the surface. ----

    virtual void draw(gfx::graphics& surface, view::view& view, gfx::point origin);
    void draw_with_opacity(gfx::graphics& surface, view::view& view, gfx::point origin, int opacity,
                           bool with_children);
    void draw_box(gfx::graphics& surface, view::view& view, gfx::point origin, bool with_children);

    /// Background, borders and list marker; answers the border box on the surface.
    virtual gfx::rect draw_background(gfx::graphics& surface, view::view& view, gfx::point origin,
                                      bool origin_is_border_box = false);
    virtual void draw_content(gfx::graphics&, view::view&, gfx::point /*origin*/) {}
    virtual void draw_children(gfx::graphics&, view::view&, gfx::point /*origin*/, bool /*horizontal_bar*/,
                               bool /*vertical_bar*/) {}
    void draw_foreground(gfx::graphics& surface, view::view& view, const gfx::rect& border_box);
    virtual void draw_outline(gfx::graphics& surface, view::view& view, gfx::point origin, bool around_content = false);
    virtual void draw_descendant_outlines(gfx::graphics&, view::view&, gfx::point /*origin*/) {}

    /// Paints `image`, or else the layer's own.
    void draw_image_layer(gfx::graphics& surface, view::view& view, const image_layer& layer, const gfx::rect& area,
                          bool foreground, gfx::image* image = nullptr);

    /// Where the layer's image lies, in the element's coordinates; nothing without an image.
    std::optional<gfx::rect> image_layer_rect(view::view& view, const image_layer& layer);

    /// Whether the element or a descendant has an outline.
    bool has_outline(view::view& view);

    /// The farthest that the outline of a descendant reaches beyond its box, by the styles that were last painted.
    int descendant_outline_reach();

    /// Makes the element and its ancestors work out their outline answers again: call it when the styles or the
    /// children below them change.
    void forget_outlines();

    // ---- What painting shows ----

    virtual gfx::image* foreground_image(view::view& view);
    gfx::image* background_image(view::view& view);

    /// Whether the element's own painting covers its whole border box.
    bool covers_border_box(view::view& view);

    /// The same, with pixels that can be moved in a scroll.
    bool is_opaque(view::view& view) { return covers_border_box(view) && has_no_fixed_images(view); }

    /// Whether nothing in the subtree stays put when it scrolls.
    virtual bool has_no_fixed_images(view::view& view);

    // ---- List markers ----

    /// The ordinal of a child that is a list item.
    virtual int list_item_number(view::view&, element& /*item*/) { return 0; }

    /// Widens `box` by the room of the marker.
    void list_marker_extent(gfx::rect& box);

    /// The room that the first line leaves for an inside marker or an indent.
    gfx::size inside_marker_size(view::view& view);
    first_line first_line_box(view::view& view);
    void draw_list_marker(gfx::graphics& surface, view::view& view, gfx::point origin, const gfx::rect& border_box);

    /// Whether the marker stands on a line of a descendant, and so is painted after the children, whose backgrounds
    /// would cover it, rather than with the element's own background.
    bool paints_list_marker_last(view::view& view);

    // ---- Hit tests ----

    /// The element under a point of the parent's content coordinates, or null.
    virtual element* hit_test(view::view& view, gfx::point point) { return hit_test_self(view, point); }
    element* hit_test_self(view::view& view, gfx::point point);

    /// Whether the topmost element at a point of the view is this one or lies inside it.
    bool covers_point(view::view& view, gfx::point point);

    // ---- Bookmarks. An offset counts child slots, and in a text block text units. ----

    bookmark start_bookmark();
    bookmark end_bookmark();
    bookmark after_bookmark();
    bookmark bookmark_in_parent();
    bookmark bookmark_of_child(const element& child);
    virtual int last_position() const { return child_count() - 1; }
    virtual element* child_at_position(int offset) const;

    /// The child's offset; -1 when a text block has no placeholder for it.
    virtual int index_of_child(const element& child) const { return child.index; }
    virtual wchar_t char_at(int /*offset*/) const { return 0; }
    virtual bool is_char_position(int /*offset*/) const { return false; }
    virtual bool is_caret_stop(int offset) const { return is_char_position(offset); }

    /// These answer whether the bookmark is still inside the element.
    virtual bool step_forward(bookmark& place);
    virtual bool step_back(bookmark& place);
    virtual bool to_first_position(bookmark& place);
    virtual bool to_last_position(bookmark& place);

    /// The position under a point of the element's own coordinates.
    virtual bookmark find_positioned_at(view::view& view, gfx::point point);
    virtual gfx::rect caret_rect(view::view& view, const bookmark& place);

    /// The band of the line that holds a position, in document coordinates.
    virtual gfx::rect line_rect_at(const bookmark& place);

protected:
    /// For `clone`: copies the tag, attributes, boxes and lasting states, and no content.
    element(const element& source);

    /// Changes whenever the text may have.
    unsigned text_revision() const { return text_revision_; }

    /// Sets the index of every child from `first` on.
    void renumber_children(int first);

    /// Puts `adopted`, taken from another element, among the children at `index`, lets `replaced` go, and gives the
    /// newcomers their states.
    void insert_adopted_children(view::view& view, const element_list& adopted, int index, element* replaced);

private:
    const dom::style& resolve_style(view::view& view, bool notify);
    const dom::style& resolve_style_in_view();

    /// Passes `changed_by` on to the children whose styles wait to be resolved after this one, and forgets it, as its
    /// style is resolved in `resolved_in`.
    void hand_down_changer(view::view& resolved_in);
    /// Passes a change of the page's own code that kept no record on to the children whose styles wait, as the
    /// element's style is resolved.
    void hand_down_unrecorded_change();
    /// Forgets `changed_by`, as the element leaves `view`.
    void drop_changer(view::view& view);
    /// Gives the children that wait for what this element hands down of who changed it a record of their own, before
    /// its children change, so that none that moves loses its record or finds another parent's.
    void settle_waiting_children();

    /// Whether code of another origin than `naming` has written, on `root` or an element below it that `naming`'s
    /// markup made, an attribute that the relative path `path` tests. The documents of frames are left out.
    static bool own_name_taken(element& root, const view::origin& naming, std::wstring_view path);

    /// Releases the children and the text, first letting the children leave `view` if there is one.
    void discard_content(view::view* view);

    /// Before code of `source` writes the attribute `atom`: keeps its value from before, with who gave it, where that
    /// code may not choose where the user's input goes (`input_attribute`), and drops what was kept where it may.
    void hold_input_attribute(html::attr atom, const tool::string& source);
    /// Records whoever acts now as the writer of the attribute, where code does (`view::handed_source`); the host and
    /// the flat functions record theirs before they write.
    void note_writer(html::attr atom);

    /// What few elements have, kept apart so that the many others pay one pointer for all of it. Made when the first of
    /// its fields is set to anything but its empty value.
    struct extra_fields {
        behavior::handler_chain behaviors;
        tool::handle<view::animation> animation;
        tool::handle<dom::style> inline_style;
        std::optional<gfx::point> flow_position;
        out_of_flow_list* listed_in = nullptr;
        HWND own_window = nullptr;
        out_of_flow_list out_of_flow;
        std::unique_ptr<float_context> floats;
        tool::string markup_source;
        /// What made the element, where code of another origin than it wrote to it since, so that `markup_source`
        /// answers the least of both; else empty, `markup_source` answering it.
        tool::string maker_source;
        /// The attributes that code wrote, with the `markup_source` of that code.
        std::vector<std::pair<html::attr, tool::string>> attribute_writers;
        /// What the markup, or code that may act for the element, gave the attributes that choose where the user's
        /// input goes (none where it gave none), while code that may not act for it has written them since.
        struct held_input {
            html::attr atom;
            input_setting setting;
        };
        std::vector<held_input> held_input_attributes;
        std::int64_t script_stored_bytes = 0;
        departure departed;

        ~extra_fields();
    };
    const extra_fields& extras() const;
    extra_fields& own_extras();
    behavior::handler_chain& own_behaviors() { return own_extras().behaviors; }

    /// What `has_outline` answered, while nothing below has changed since.
    enum class outline_answer : std::uint8_t { unknown, working, absent, present };

    // In this order, after the public measures, to leave no gap: the last byte stands in the record's tail, where a
    // derived class puts its first flags.
    unsigned text_revision_ = 0;
    style_handle previous_style_;
    style_handle style_;
    style_handle retired_style_; ///< The one before `previous_style`, which a caller up the stack may still be reading.
    std::wstring text_;
    std::unique_ptr<extra_fields> extras_;
    int outline_reach_below_ = -1; ///< What `descendant_outline_reach` answered, or -1.
    outline_answer outline_answer_ = outline_answer::unknown;
};

/// A new element of the class that the tag's content kind asks for. It is not yet a child of `parent`.
tool::handle<element> create_element(html::tag tag, element* parent = nullptr);

/// Whether an element of the tag that holds nothing but text holds it as its own, as a paragraph does, where it would
/// otherwise keep it in a child: a list item, a definition, a caption, an option. Markup and code make it alike.
bool holds_lone_text_itself(html::tag tag);

/// Whether a role (a "role" attribute, or the `role` of a style) is `name`. Roles, like the types that bind controls,
/// compare ignoring the case of their letters wherever they are read, as the master sheet's `==` compares them: in its
/// bindings, in the controls and in what accessibility clients are told.
inline bool is_role(std::wstring_view role, std::string_view name) {
    return tool::same_ignoring_case(role, name);
}

/// An element of the tag with `text` in it, made as markup that holds that text alone makes it.
tool::handle<element> create_element_with_text(html::tag tag, std::wstring_view text);

/// The deepest element that holds both, or is one and holds the other; for one and the same element, its parent.
element* common_ancestor(element* a, element* b);

/// The view's measuring surface with the element's font selected.
gfx::graphics& element_measure_graphics(view::view& view, element& element);

/// The point of a rectangle that a key of the numeric keypad names: 7 is the top left, 3 the bottom right.
gfx::point rect_anchor_point(const gfx::rect& box, int keypad_position);

} // namespace dom
