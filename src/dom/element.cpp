// The life of an element, what kind it is, and the queries that walk the tree.

#include "dom/element.h"

#include "dom/child_walks.h"
#include "dom/layout/float_context.h"
#include "platform/slim_lock.h"
#include "view/actor.h"
#include "view/origin.h"
#include "view/view.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace dom {
namespace {

/// Lists the element among those that keep a setting for the user's input in force (`holding_inputs_below`).
void list_holding_inputs(element& listed);

/// Ids run from 2 up to the largest int, and then start again at 1.
int next_uid() {
    // The counter starts at 1, so the first id handed out is 2. The value 0 is never given: it
    // stays the `uid` of elements made through the `anonymous` constructor.
    static std::atomic<int> last = 1;
    int seen = last.load(std::memory_order_relaxed);
    int next = 0;
    // A failed exchange reloads `seen`, so `next` has to be worked out again inside the loop. The
    // largest int goes to 1 without being incremented, as signed overflow is undefined. Relaxed
    // order is enough, since no other data is published through the counter.
    do
        next = seen == INT_MAX ? 1 : seen + 1;
    while (!last.compare_exchange_weak(seen, next, std::memory_order_relaxed));
    return next;
}

// The states that a copy takes over. What is not named here, such as `popup` or `owns_popup`,
// belongs to the original's place in a view and is masked off.
constexpr element_state copied_states = element_state::link | element_state::visited | element_state::current |
                                        element_state::checked | element_state::disabled | element_state::read_only |
                                        element_state::expanded | element_state::collapsed | element_state::incomplete |
                                        element_state::focusable | element_state::anchor | element_state::synthetic;

/// Whether `walk` answers true for a child that `skip` does not accept.
template <typename Walk>
bool any_child(element& parent, const element_test& skip, Walk walk) {
    // The size is read again on every round and the handle holds the child during its walk, so a
    // callback may change the child list while this loop runs.
    for (int i = 0; i < parent.children.size(); ++i) {
        const tool::handle<element> child = parent.children[i];
        // An empty `skip` leaves out nothing; it is tested first because calling an empty
        // `std::function` throws.
        if (child && !(skip && skip(*child)) && walk(*child))
            return true;
    }
    return false;
}

} // namespace

// `previous_style_` is declared before `style_`, so it is ready when `style_` is initialized from
// it. Every other constructor delegates to this one, so listing the frame here covers them all.
element::element(anonymous, html::tag tag) : tag(tag), previous_style_(&unresolved_style()), style_(previous_style_) {
    list_frame();
}

// Sets only the pointer to the parent: `index` stays -1 and the parent's child list is untouched
// until the caller inserts the element.
element::element(element* parent, html::tag tag) : element(anonymous{}, tag) {
    this->parent = parent;
    uid = next_uid();
}

// Delegating gives the copy its own `uid`, no parent and unresolved styles before any field is
// taken over.
element::element(const element& source) : element(nullptr, source.tag) {
    index = source.index;
    attributes = source.attributes;
    state = source.state & copied_states;
    // The listing flags tell which lists hold this very object, so those of the source are not
    // copied. The copy's own `frame_listed`, which the delegated constructor may just have set,
    // must survive: without it `unlist_element` could return early and leave a dangling pointer in
    // the list.
    flags = element_flags::states_initialized | (flags & element_flags::frame_listed);
    position = source.position;
    size = source.size;
    margin = source.margin;
    border = source.border;
    padding = source.padding;
    intrinsic = source.intrinsic;
    cached_baseline = source.cached_baseline;
    mark_markup_source(source.markup_source());
    set_flag(element_flags::source_by_write, source.has_flag(element_flags::source_by_write));
    // Each extra is copied only where the source has one, so that a copy of a plain element does
    // not allocate `extra_fields`.
    if (!source.extras().maker_source.empty())
        own_extras().maker_source = source.extras().maker_source;
    if (!source.extras().attribute_writers.empty())
        own_extras().attribute_writers = source.extras().attribute_writers;
    if (!source.extras().held_input_attributes.empty()) {
        own_extras().held_input_attributes = source.extras().held_input_attributes;
        // Lists hold elements by address, so the copy needs an entry of its own for the settings
        // it took over.
        list_holding_inputs(*this);
    }
    // Comes last because `has_access_key` reads both the attributes and the held settings copied
    // above.
    list_access_keys();
}

void element::mark_markup_source(const tool::string& source) {
    if (source.empty())
        return;
    const tool::string& before = markup_source();
    // The first source is stored without a `maker_source`. Whether it came from markup or from a
    // write is told by `source_by_write`, which `mark_written` sets before it calls here.
    if (before.empty()) {
        own_extras().markup_source = source;
        return;
    }
    tool::string least = view::least_source(before.view(), source.view());
    if (least == before)
        return;
    extra_fields& extra = own_extras();
    // Saves the maker's source before it is overwritten, and only once. If markup of A made the
    // element and a write by B turns the least into M, `maker_source` becomes A and
    // `markup_source` M; a later write by C may change M, but A stays. With `source_by_write` set,
    // the document's own markup made the element and there is nothing to save.
    if (!has_flag(element_flags::source_by_write) && extra.maker_source.empty())
        extra.maker_source = extra.markup_source;
    extra.markup_source = std::move(least);
}

void element::mark_copied_by(const tool::string& source) {
    if (source.empty())
        return;
    mark_markup_source(source);
    // The element may stay in the `holding_inputs` list after this; `holding_inputs_below` passes
    // over those whose settings are gone.
    if (extras_)
        extras_->held_input_attributes.clear();
}

const tool::string& element::attribute_source(html::attr atom) const {
    const auto& written = extras().attribute_writers;
    // An entry with an empty source is an answer too: the document's own code wrote the attribute
    // last, even where the element's `markup_source` is foreign. The result may refer into the
    // vector of writers, so it should not be kept across a later `mark_written`.
    const auto found = std::ranges::find(written, atom, &std::pair<html::attr, tool::string>::first);
    return found == written.end() ? markup_source() : found->second;
}

tool::string element::attribute_giver(html::attr atom) const {
    const auto& written = extras().attribute_writers;
    const auto found = std::ranges::find(written, atom, &std::pair<html::attr, tool::string>::first);
    // Differs from `attribute_source` only in this fallback. Where markup of A made the element
    // and code of B wrote its title, another attribute has A as its giver, but the least of A and
    // B as its source.
    return found == written.end() ? maker_source() : found->second;
}

void element::mark_written(html::attr atom, const tool::string& source) {
    // The element answers so already: the document's own code writing what its markup made, most often. Code that
    // wrote another attribute before is recorded all the same, as who chose this one.
    if (source == attribute_source(atom) && source == attribute_giver(atom))
        return;
    // Has to run before the new writer is recorded, because it saves the setting in force together
    // with who gave it.
    if (routes_input(atom))
        hold_input_attribute(atom, source);
    // Decided while `markup_source` is still empty. After the next call it no longer is, and a
    // foreign writer could not be told from a foreign maker.
    if (!source.empty() && markup_source().empty())
        set_flag(element_flags::source_by_write);
    mark_markup_source(source);
    // Keeps one entry for each attribute, so the last writer replaces the one before.
    auto& written = own_extras().attribute_writers;
    const auto found = std::ranges::find(written, atom, &std::pair<html::attr, tool::string>::first);
    if (found != written.end())
        found->second = source;
    else
        written.emplace_back(atom, source);
}

namespace {

/// The elements of one thread that a key press may look for without walking their documents. An element is listed
/// by the thread that first gives it what lists it, and leaves the list when it is destroyed; what no longer has it
/// is passed over where the list is read.
struct listed_elements {
    // These pointers are not counted and keep no element alive; the destructor of `element` takes
    // them out.
    std::unordered_set<element*> access_keys;
    std::unordered_set<element*> frames;
    std::unordered_set<element*> holding_inputs;
};

/// Set once the lists are gone, at the end of the process, for the elements that outlive them.
bool lists_gone = false;

// Copying is ruled out because the end of any instance, even a temporary one, would set
// `lists_gone` and switch off listing for the whole process.
struct lists_by_thread : std::unordered_map<std::thread::id, listed_elements> {
    lists_by_thread() = default;
    lists_by_thread(const lists_by_thread&) = delete;
    lists_by_thread& operator=(const lists_by_thread&) = delete;
    ~lists_by_thread() { lists_gone = true; }
};

// Declared ahead of the map: statics of one source file are destroyed in reverse order, so the
// lock outlives the lists.
tool::slim_lock listed_lock;
lists_by_thread listed_by_thread;

// The flag records that the element is in the set, so repeated calls return without taking the
// lock. It is set only after the insertion, and it is not cleared when the element loses what
// listed it.
void list_element(element& listed, element_flags flag, std::unordered_set<element*> listed_elements::*which) {
    if (listed.has_flag(flag))
        return;
    const std::lock_guard guard(listed_lock);
    if (lists_gone)
        return;
    (listed_by_thread[std::this_thread::get_id()].*which).insert(&listed);
    listed.set_flag(flag);
}

void list_holding_inputs(element& listed) {
    list_element(listed, element_flags::inputs_held_listed, &listed_elements::holding_inputs);
}

void unlist_element(element& listed) {
    // An element that was never listed is destroyed without touching the shared lock.
    if (!listed.has_flag(element_flags::access_keys_listed) && !listed.has_flag(element_flags::frame_listed) &&
        !listed.has_flag(element_flags::inputs_held_listed))
        return;
    const std::lock_guard guard(listed_lock);
    if (lists_gone)
        return;
    // Looks through the lists of every thread, as the element does not record which one listed it
    // and may be destroyed on another. Erasing an absent pointer does nothing.
    for (auto& [thread, lists] : listed_by_thread) {
        lists.access_keys.erase(&listed);
        lists.frames.erase(&listed);
        lists.holding_inputs.erase(&listed);
    }
}

/// The child positions from `root` down to `node`, where a walk of the children below `root` that enters no
/// document of a frame reaches it; none where it does not.
std::optional<std::vector<int>> place_below(element& root, element& node) {
    std::vector<int> place;
    // Climbs from `node` to `root`. The test below is not made on `root` itself, so `root` may be
    // an "html" element, while any other one on the way marks the document of a frame and ends the
    // search.
    for (element* step = &node; step != &root; step = step->parent) {
        element* const parent = step->parent;
        if (!parent || step->tag == html::tag::html)
            return std::nullopt;
        const element_list& siblings = parent->children;
        int at = step->index;
        // The stored index is only a hint: it is checked against the slot, and the siblings are
        // searched when it does not fit. An element whose parent does not list it has no place.
        if (at < 0 || at >= siblings.size() || siblings[at].get() != step) {
            at = -1;
            for (int i = 0; i < siblings.size(); ++i) {
                if (siblings[i].get() == step) {
                    at = i;
                    break;
                }
            }
            if (at < 0)
                return std::nullopt;
        }
        place.push_back(at);
    }
    // Empty only when `node` is `root`, which is not below itself.
    if (place.empty())
        return std::nullopt;
    // Positions were gathered from the bottom up. For child 2 of the root's child 0 they are 2, 0
    // and become 0, 2, which sorts after its parent at 0 and before the next branch at 1.
    std::ranges::reverse(place);
    return place;
}

element_list listed_below(element& root, std::unordered_set<element*> listed_elements::*which,
                          const std::function<bool(element&)>& still_listed, const element_list& also = {}) {
    std::vector<std::pair<std::vector<int>, element*>> found;
    for (const tool::handle<element>& other : also) {
        if (std::optional<std::vector<int>> place = place_below(root, *other))
            found.emplace_back(std::move(*place), other.get());
    }
    {
        const std::lock_guard guard(listed_lock);
        if (lists_gone)
            return {};
        const auto lists = listed_by_thread.find(std::this_thread::get_id());
        if (lists == listed_by_thread.end())
            return {};
        // `still_listed` runs while `listed_lock` is held, so it must not list or destroy an
        // element, which would take the same lock again.
        for (element* const candidate : lists->second.*which) {
            if (!still_listed(*candidate))
                continue;
            if (std::optional<std::vector<int>> place = place_below(root, *candidate))
                found.emplace_back(std::move(*place), candidate);
        }
    }
    // Vectors compare item by item and a prefix comes first, which is document order. Equal places
    // become neighbours, so the loop below need only look at the last element pushed.
    std::ranges::sort(found, {}, &std::pair<std::vector<int>, element*>::first);
    element_list ordered;
    for (const auto& [place, listed] : found) {
        // One place is one element: what is both listed and among `also` comes once.
        if (ordered.empty() || ordered.back().get() != listed)
            ordered.push(listed);
    }
    return ordered;
}

} // namespace

// An element whose tag changes away from "iframe" stays in the list; `frames_below` tests the tag
// again.
void element::list_frame() {
    if (tag == html::tag::iframe)
        list_element(*this, element_flags::frame_listed, &listed_elements::frames);
}

bool element::is_access_key(html::attr atom) {
    static const html::attr access_key = html::attribute_atom("accesskey");
    static const html::attr other_access_key = html::attribute_atom("accesskey-alt");
    return atom == access_key || atom == other_access_key;
}

bool element::has_access_key() const {
    // A held entry counts by its name alone, even where the setting it keeps is none.
    return std::ranges::any_of(attributes, [](const attribute_pair& item) { return is_access_key(item.atom); }) ||
           std::ranges::any_of(extras().held_input_attributes,
                               [](const extra_fields::held_input& held) { return is_access_key(held.atom); });
}

void element::list_access_keys() {
    if (has_access_key())
        list_element(*this, element_flags::access_keys_listed, &listed_elements::access_keys);
}

element_list element::with_access_keys_below(element& root) {
    return listed_below(root, &listed_elements::access_keys,
                        [](element& candidate) { return candidate.has_access_key(); });
}

element_list element::holding_inputs_below(element& root, const element_list& matches) {
    return listed_below(
        root, &listed_elements::holding_inputs,
        [](element& candidate) { return !candidate.extras().held_input_attributes.empty(); }, matches);
}

element_list element::frames_below(element& root) {
    return listed_below(root, &listed_elements::frames,
                        [](element& candidate) { return candidate.tag == html::tag::iframe; });
}

bool element::routes_input(html::attr atom) {
    static const html::attr access_key = html::attribute_atom("accesskey");
    static const html::attr other_access_key = html::attribute_atom("accesskey-alt");
    static const html::attr default_choice = html::attribute_atom("default");
    // Takes in both names of `is_access_key`; `hold_input_attribute` relies on that to list
    // elements whose access key it holds.
    return atom == html::attr::tabindex || atom == html::attr::role || atom == html::attr::for_ || atom == access_key ||
           atom == other_access_key || atom == default_choice;
}

// Must be called before the attribute changes, since the value to keep is read from the element.
// Outside a document, only an empty `source` may choose.
void element::hold_input_attribute(html::attr atom, const tool::string& source) {
    // Code that may not choose where the user's input goes leaves what chose it last answering for the attribute.
    const bool may_choose = source.empty() || (document() && view::view::may_send_input(*this, source, nullptr, this));
    const auto is_atom = [atom](const extra_fields::held_input& entry) { return entry.atom == atom; };
    // The value about to be written will be in force itself, so the one kept earlier is dropped.
    if (may_choose) {
        if (extras_)
            std::erase_if(extras_->held_input_attributes, is_atom);
        return;
    }
    // Only the first write by such code saves anything. With a tab index of 1 from the markup,
    // writes of 5 and then 7 by code that may not choose leave 1 held; a write of 3 by code that
    // may drops it, and 3 is in force.
    if (std::ranges::none_of(extras().held_input_attributes, is_atom)) {
        input_setting before = input_attribute(atom);
        own_extras().held_input_attributes.push_back({atom, std::move(before)});
        list_holding_inputs(*this);
        if (is_access_key(atom))
            list_access_keys();
    }
}

// Does nothing when the host acts, or when the element is in no document.
void element::note_writer(html::attr atom) {
    if (view::document* const holder = document(); holder && view::actor::now().is_code())
        mark_written(atom, view::handed_source(*holder, {}));
}

element::~element() {
    if (has_flag(element_flags::timed))
        view::timer_target::forget(*this);
    // The lists hold bare pointers, so the element has to leave them before its memory goes.
    unlist_element(*this);
    release_children();
}

// Defined here, where `float_context` is a complete type, as `std::unique_ptr` needs that to
// delete it.
element::extra_fields::~extra_fields() = default;

const element::extra_fields& element::extras() const {
    // One shared empty record lets readers do without a null test. A reference taken from it does
    // not follow what `own_extras` creates later.
    static const extra_fields none;
    return extras_ ? *extras_ : none;
}

element::extra_fields& element::own_extras() {
    if (!extras_)
        extras_ = std::make_unique<extra_fields>();
    return *extras_;
}

tool::handle<view::animation> element::exchange_animation(view::animation* running) {
    // Clearing what was never set must not allocate the extras; the setters below keep the same
    // rule. Once extras exist, an empty value is stored so that it replaces the old one.
    if (!running && !extras_)
        return nullptr;
    return std::exchange(own_extras().animation, running);
}

void element::set_inline_style(tool::handle<dom::style> declarations) {
    if (declarations || extras_)
        own_extras().inline_style = std::move(declarations);
}

void element::set_flow_position(std::optional<gfx::point> place) {
    if (place || extras_)
        own_extras().flow_position = place;
}

float_context& element::own_floats() {
    auto& floats = own_extras().floats;
    if (!floats)
        floats = std::make_unique<float_context>(*this);
    return *floats;
}

void element::drop_floats() {
    if (extras_)
        extras_->floats.reset();
}

void element::set_listed_in(out_of_flow_list* list) {
    if (list || extras_)
        own_extras().listed_in = list;
}

void element::set_departed(departure left) {
    if (left.from || extras_)
        own_extras().departed = left;
}

void element::set_own_window(HWND window) {
    if (window || extras_)
        own_extras().own_window = window;
}

bool element::is_inline() {
    return is_text_block() && display() == css::display::inline_;
}

bool element::is_inline_tag() const {
    const html::display_model model = html::tag_model(tag);
    return model == html::display_model::inline_ || model == html::display_model::inline_block;
}

behavior::control_type element::control_type() {
    using enum behavior::control_type;
    behavior::control_type type = none;
    // The lambda leaves its answer in `type` and stops at the first behaviour that names one.
    // `none` means that a behaviour has no answer, whereas `no_control`, returned at the end, is
    // the final result.
    if (behaviors().ask([&](behavior::event_handler& handler) { return (type = handler.control_type()) != none; }))
        return type;
    if (has_state(element_state::popup) && is_role(attributes.get(html::attr::role).view(), "tooltip"))
        return tooltip;
    if ((tag == html::tag::input || tag == html::tag::widget) &&
        tool::same_ignoring_case(attributes.get(html::attr::type).view(), "hidden"))
        return hidden;
    return no_control;
}

view::document* element::document() {
    element* node = this;
    while (node && !node->is_document())
        node = node->parent;
    return static_cast<view::document*>(node);
}

view::view* element::view() {
    for (element* node = this; node; node = node->parent) {
        // A document without an `owner_view` does not end the climb; a document further up may
        // have one.
        if (node->is_document()) {
            if (view::view* shown_in = static_cast<view::document*>(node)->owner_view)
                return shown_in;
        }
    }
    return nullptr;
}

element& element::root() {
    element* node = this;
    while (node->parent)
        node = node->parent;
    return *node;
}

HWND element::host_window(bool of_root) {
    if (of_root)
        return root().own_window();
    const element* node = this;
    while (node && !node->own_window())
        node = node->parent;
    return node ? node->own_window() : nullptr;
}

int element::depth() const {
    // Counts the element itself, so a root has depth 1 and its child depth 2.
    int levels = 0;
    for (const element* node = this; node; node = node->parent)
        ++levels;
    return levels;
}

element* element::child_at(int index) const {
    return children.has_index(index) ? children[index].get() : nullptr;
}

element* element::next_sibling() const {
    // Relies on `index` being up to date. Null slots are passed over, and an element without a
    // parent ends the loop at once.
    for (int i = index + 1; parent && i < parent->children.size(); ++i) {
        if (parent->children[i])
            return parent->children[i];
    }
    return nullptr;
}

element* element::previous_sibling() const {
    // The index is clamped to the list: with 3 slots and an index of 5 the search starts at slot
    // 2. An index of -1 starts below 0 and finds nothing.
    for (int i = parent ? std::min(index, parent->children.size()) - 1 : -1; i >= 0; --i) {
        if (parent->children[i])
            return parent->children[i];
    }
    return nullptr;
}

bool element::is_last_child() const {
    return parent && parent->children.size() == index + 1;
}

bool element::is_descendant_of(const element* ancestor, bool include_self) const {
    // A null `ancestor` gives false, as the loop ends before it would compare null.
    for (const element* node = include_self ? this : parent; node; node = node->parent) {
        if (node == ancestor)
            return true;
    }
    return false;
}

bool element::is_inside(view::view& view, const element* ancestor, bool include_self) const {
    // A popup may be anchored inside itself, so no more anchors are followed than there are popups.
    std::size_t anchors_left = view.popups.size();
    const auto outer = [&](const element& node) -> const element* {
        if (!node.has_state(element_state::popup) || anchors_left == 0)
            return node.parent;
        // Spends one step for each popup passed, with or without an anchor. With a single popup
        // anchored inside itself, the first pass follows the anchor and the second goes on to the
        // parent, so the climb ends.
        --anchors_left;
        const element* anchor = view.popup_anchor(node);
        return anchor ? anchor : node.parent;
    };
    for (const element* node = include_self ? this : outer(*this); node; node = outer(*node)) {
        if (node == ancestor)
            return true;
    }
    return false;
}

std::vector<int> element::index_path() const {
    std::vector<int> path;
    // Asks the parent for the position because a text block may count in text units, where `index`
    // counts children.
    for (const element* node = this; node; node = node->parent)
        path.push_back(node->parent ? node->parent->index_of_child(*node) : node->index);
    std::ranges::reverse(path);
    return path;
}

bool element::visit(const element_test& action, const element_test& skip, int max_depth) {
    // `skip` is not asked about the element on which the visit starts. A `max_depth` of 0 offers
    // that element alone.
    return action(*this) || (max_depth > 0 && any_child(*this, skip, [&](element& child) {
                                 return child.visit(action, skip, max_depth - 1);
                             }));
}

bool element::visit_positions(view::view& view, const element_test& action, const element_test& skip, int max_depth) {
    if (max_depth > 0) {
        const auto walk = [&](element& inner) { return inner.visit_positions(view, action, skip, max_depth - 1); };
        const tool::handle<element> popup = has_state(element_state::owns_popup) ? view.popup_of(*this) : nullptr;
        // A popup that holds its own owner is not entered from there, since the walk would come
        // back to this element without end.
        if (popup && !is_inside(view, popup, true) && walk(*popup))
            return true;
        if (any_child(*this, skip, walk))
            return true;
    }
    return action(*this);
}

element* element::find_by_id(std::wstring_view id, bool test_self) {
    // `test_self` matters only for the starting element; every descendant is tested.
    if (test_self && this->id() == id)
        return this;
    for (const auto& child : children) {
        if (element* found = child ? child->find_by_id(id, true) : nullptr)
            return found;
    }
    return nullptr;
}

element* common_ancestor(element* a, element* b) {
    if (!a || !b)
        return nullptr;
    // Needs its own case, as the climb below would answer the element itself.
    if (a == b)
        return a->parent;
    // Brings both to the same depth: with depths 5 and 3, `a` climbs twice. If one holds the
    // other, they meet here.
    int surplus = a->depth() - b->depth();
    for (; surplus > 0; --surplus)
        a = a->parent;
    for (; surplus < 0; ++surplus)
        b = b->parent;
    // At equal depth both reach null in the same step when they are in different trees, so the
    // loop ends and the answer is null.
    while (a != b) {
        a = a->parent;
        b = b->parent;
    }
    return a;
}

} // namespace dom
