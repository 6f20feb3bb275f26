// Computing an element's style: sharing a sibling's, or running the cascade and interning the result.

#include <algorithm>

#include "css/cascade/list_value.h"
#include "css/cascade/master_sheet.h"
#include "css/cascade/tag_defaults.h"
#include "css/parse/declarations.h"
#include "dom/child_walks.h"
#include "dom/presentational_attributes.h"
#include "dom/style_source_visitor.h"
#include "platform/thread_slot.h"
#include "view/view.h"

namespace dom {

void cascade_into(view::view& view, view::document& document, element& styled, style& target,
                  const std::vector<const css::rule*>* matched);

namespace {

/// A behaviour that is being attached may drop the style that named it. This many times, that is made good at once.
constexpr int max_resolution_rounds = 4;

style_handle parent_style(view::view& view, element& child) {
    return child.parent ? &child.parent->computed_style(view) : &view.default_style();
}

/// A popup is set in the font of the element that it is shown for, wherever it lies in the tree.
void take_anchor_font(view::view& view, element& popup, style& target) {
    element* anchor = popup.has_state(element_state::popup) ? view.popup_anchor(popup) : nullptr;
    if (!anchor || anchor->is_descendant_of(&popup, true))
        return;
    const font_properties own = target;
    target.merge_groups(&anchor->computed_style(view), style_groups::font);
    target.white_space = own.white_space;
    target.color = own.color;
    target.cursor = own.cursor;
}

void apply_style_attribute(view::document& document, const element& styled, style& target) {
    const tool::ustring text = styled.attributes.get(html::attr::style);
    if (text.empty())
        return;
    const tool::string named_by_sheets = target.behavior_list, sources_of_sheets = target.behavior_sources;
    css::parse_declaration_text(target, text, document, styled.markup_source());
    if (target.behavior_list == named_by_sheets && target.behavior_sources == sources_of_sheets)
        return;
    if (css::joins_list(target.behavior_list))
        target.behavior_sources = css::join_list_sources(sources_of_sheets, target.behavior_sources);
    target.behavior_list = css::merge_list_value(named_by_sheets, target.behavior_list);
}

/// Runs a calc() font size, for which the element's font is still the parent's. Without a result it is the parent's.
void evaluate_font_size(element& styled, const style& parent, style& target) {
    const style_handle held = &styled.held_style();
    styled.set_held_style(parent);
    const int pixels = styled.evaluate_script(*target.font_size.program(), false).to_int();
    styled.set_held_style(*held);
    target.font_size = pixels > 0 ? css::length::px(pixels) : css::length();
}

/// Whether a computed style is so particular to its element that the cache, which never forgets, should not keep it.
/// The programs of a style attribute are compiled anew at each resolution.
bool is_private(const element& styled, const style& computed) {
    return styled.inline_style() || !computed.attribute_declarations.empty() ||
           (styled.attributes.contains(html::attr::style) && computed.has_programs());
}

/// Whether nothing but its tag, its parent and the rules that it matches can change what the cascade gives the
/// element: a plain block or text block whose only attributes are its id and classes, with no run-time style, no
/// behaviour and no popup to take a font from, and no list, whose level counts the lists around it.
bool is_decided_by_rules(const element& styled) {
    const content_kind kind = styled.content_kind();
    if (!styled.parent || (kind != content_kind::text_flow && kind != content_kind::block) || styled.inline_style() ||
        !styled.behaviors().empty() || styled.has_state(element_state::popup) || styled.tag == html::tag::ul ||
        styled.tag == html::tag::ol)
        return false;
    return std::ranges::all_of(styled.attributes, [](const attribute_pair& attribute) {
        return attribute.atom == html::attr::id || attribute.atom == html::attr::class_;
    });
}

/// Whether a style computed under `key` may be kept for others: not one that a style set, a script or a calc() length,
/// which may differ per element, had a part in.
bool may_keep(const css::matched_key& key, const style& computed) {
    return computed.style_set.empty() &&
           std::ranges::none_of(key.rules, [](const css::rule* rule) { return rule && rule->declares_programs; }) &&
           !key.defaults->has_programs();
}

style_handle intern_or_keep_private(view::document& document, element& styled, const style& computed) {
    if (!is_private(styled, computed))
        return document.style_sheet().style_cache.intern(computed);

    const style& previous = styled.previous_style();
    if (&previous != &unresolved_style() && previous.equals(computed) && previous.same_attribute_declarations(computed))
        return &previous;
    const auto record = tool::make_handle<style>();
    record->assign(computed);
    return record;
}

[[gnu::noinline]] style_handle run_cascade(view::view& view, view::document& document, element& styled) {
    if (!is_decided_by_rules(styled)) {
        style computed;
        styled.apply_style_rules(view, document, computed);
        return intern_or_keep_private(document, styled, computed);
    }

    css::matched_key key{styled.tag,
                         styled.parent->is_text_block(),
                         css::tag_default_style(styled.tag),
                         &styled.parent->computed_style(view),
                         {}};
    // The cascade gives the element the states of its markup before it matches the rules, and that is all that it
    // does to the element itself.
    read_markup_states(styled);
    css::master_style_sheet().match_rules(styled, &document, key.rules);
    key.rules.push_back(nullptr);
    css::style_sheet& own = document.style_sheet();
    own.match_rules(styled, &document, key.rules);
    if (style_handle known = own.matched_styles.find(key))
        return known;

    style computed;
    cascade_into(view, document, styled, computed, &key.rules);
    if (is_private(styled, computed))
        return intern_or_keep_private(document, styled, computed);
    style_handle interned = own.style_cache.intern(computed);
    if (may_keep(key, computed))
        own.matched_styles.add(std::move(key), interned);
    return interned;
}

/// Whether a change of style from `old` to `now` can change what `has_outline` answers. A style that is dropped and
/// resolved again is told by the styles on either side: an answer that no outline lies below holds until a style with
/// an outline comes, and one that an outline does is taken back when a style with an outline goes.
bool changes_outlines(const style& old, const style& now) {
    return &old != &now && (old.has_outline() || now.has_outline());
}

} // namespace

namespace {

/// Views live on the threads that made them, each of which counts its own.
constinit tool::thread_slot<std::int64_t> styles_forgotten_here;

} // namespace

std::int64_t element::styles_forgotten() noexcept {
    return styles_forgotten_here;
}

void element::set_held_style(const dom::style& record) {
    if (changes_outlines(*style_, record))
        forget_outlines();
    if (&record == &unresolved_style()) {
        if (style_.get() != &record)
            ++styles_forgotten_here;
        note_changer();
    }
    style_ = &record;
}

style_handle element::set_previous_style(style_handle record) {
    if (changes_outlines(*previous_style_, *record))
        forget_outlines();
    return std::exchange(previous_style_, std::move(record));
}

const style& element::resolve_style_in_view() {
    view::view* view = this->view();
    return view ? resolve_style(*view, true) : *style_;
}

const style& element::resolve_style(view::view& view, bool notify) {
    const auto self = keep_alive(*this);

    // The ancestors come first, from the top down, so that a deep tree costs no deep recursion: resolving a style can
    // attach a behaviour that resolves the styles below it, and a chain of such ancestors would nest once per level.
    if (parent && parent->is_style_unresolved()) {
        std::vector<tool::handle<element>> unresolved;
        for (element* ancestor = parent; ancestor && ancestor->is_style_unresolved(); ancestor = ancestor->parent)
            unresolved.emplace_back(ancestor);
        for (auto ancestor = unresolved.rbegin(); ancestor != unresolved.rend(); ++ancestor)
            (*ancestor)->computed_style(view);
    }

    for (int round = 1; is_style_unresolved(); ++round) {
        view::document* document = this->document();
        if (!document)
            break;

        ++view.styles_resolved;
        const bool was_incomplete = has_state(element_state::incomplete);
        const dom::style* shared = style_of_like_sibling();
        const style_handle computed = shared ? style_handle(shared) : run_cascade(view, *document, *this);
        set_held_style(*computed);

        // Even under the same style, the containing block may be another one by now.
        if (notify)
            out_of_flow_list::enlist(*this);
        if (notify && (style_ != previous_style_ || has_flag(element_flags::text_restored) ||
                       was_incomplete != has_state(element_state::incomplete)))
            sync_style_behaviors(view);
        if (round == max_resolution_rounds && is_style_unresolved())
            set_held_style(*computed);
    }
    if (has_flag(element_flags::changed_by_code | element_flags::changer_handed) && !is_style_unresolved())
        hand_down_changer(view);
    if (has_flag(element_flags::own_change_unrecorded) && !is_style_unresolved())
        hand_down_unrecorded_change();
    return *style_;
}

const style* element::style_of_like_sibling() {
    element* sibling = parent ? parent->element::child_at(index - 1) : nullptr;
    if (!sibling || sibling->tag != tag || sibling->content_kind() != content_kind())
        return nullptr;

    // The other classes keep for themselves some of what their attributes say, so each has to run the cascade.
    if (content_kind() != content_kind::text_flow && content_kind() != content_kind::block)
        return nullptr;
    if (sibling->is_style_unresolved() || sibling->has_flag(element_flags::depends_on_siblings) ||
        sibling->inline_style() != inline_style() || !sibling->behaviors().empty() || !behaviors().empty() ||
        sibling->animation() || animation() || sibling->attributes != attributes)
        return nullptr;
    // What the same attributes name is had only where it would be requested as the same origin.
    if (!has_markup_sources_of(*sibling))
        return nullptr;

    read_markup_states(*this);
    const bool same_content_bits =
        sibling->is_empty() == is_empty() && std::min(sibling->children.size(), 2) == std::min(children.size(), 2);
    return sibling->state == state && !has_state(element_state::popup) && same_content_bits ? &sibling->held_style()
                                                                                            : nullptr;
}

/// The cascade into `target`. `matched`, when given, holds the rules that match the element: those of the master sheet,
/// a null, and those of the document's sheet.
void cascade_into(view::view& view, view::document& document, element& styled, style& target,
                  const std::vector<const css::rule*>* matched) {
    const style_handle inherited = parent_style(view, styled);
    const style_handle defaults = css::tag_default_style(styled.tag);
    target.merge_groups(defaults, style_groups::box);
    target.merge_groups(inherited, style_groups::inherited);
    target.merge_groups(defaults, style_groups::inherited);
    take_anchor_font(view, styled, target);
    styled.apply_presentational_attributes(target);

    const css::style_sheet& master = css::master_style_sheet();
    const css::style_sheet& own = document.style_sheet();
    bool master_has_important = false, own_has_important = false;
    if (matched) {
        const auto own_first = std::ranges::find(*matched, nullptr);
        master_has_important = master.apply_matched(target, styled, {matched->begin(), own_first});
        own_has_important = own.apply_matched(target, styled, {own_first + 1, matched->end()});
    } else {
        master_has_important = master.apply_to_element(target, styled, css::cascade_pass::normal, &document);
        own_has_important = own.apply_to_element(target, styled, css::cascade_pass::normal, &document);
    }
    apply_style_attribute(document, styled, target);
    target.merge_groups(styled.inline_style(), style_groups::all);
    if (own_has_important)
        own.apply_to_element(target, styled, css::cascade_pass::important, &document);
    if (master_has_important)
        master.apply_to_element(target, styled, css::cascade_pass::important, &document);

    if (target.font_size.is_calc())
        evaluate_font_size(styled, *inherited, target);
    target.inherit_from(*inherited);

    for (css::length* margin : {&target.margins.left, &target.margins.right}) {
        if (margin->is_auto())
            *margin = css::length::share();
    }
    styled.adjust_direction(view, target);
    if (target.display == css::display::block && !css::is_set(target.text_decoration))
        target.text_decoration = inherited->text_decoration;
}

void element::apply_style_rules(view::view& view, view::document& document, dom::style& target) {
    cascade_into(view, document, *this, target, nullptr);
}

void element::adjust_direction(view::view&, dom::style& target) {
    using enum html::tag;
    const bool is_indented = tag == ul || tag == ol || tag == dir || tag == menu || tag == dd;
    if (is_indented && target.is_rtl() && !target.paddings.right.is_set())
        std::swap(target.paddings.left, target.paddings.right);
}

void element::enum_style_rules(style_source_visitor& visitor) {
    view::document* document = this->document();
    view::view* view = this->view();
    if (!document || !view)
        return;

    dom::style scratch;
    scratch.merge_groups(parent_style(*view, *this), style_groups::inherited);
    scratch.merge_groups(css::tag_default_style(tag), style_groups::all);
    apply_presentational_attributes(scratch);
    for (const css::style_sheet* sheet : {&css::master_style_sheet(), &document->style_sheet()}) {
        sheet->apply_to_element(scratch, *this, css::cascade_pass::normal, document,
                                [&](const css::rule& rule) { visitor.on_rule(rule); });
    }

    if (const tool::ustring text = attributes.get(html::attr::style); !text.empty())
        visitor.on_style_attribute(text);
    if (inline_style())
        visitor.on_runtime_style();
}

void element::resolve_subtree_styles(view::view& view) {
    if (!is_style_unresolved())
        return;
    computed_style(view);
    for_each_child(*this, [&](element& child) { child.resolve_subtree_styles(view); });
}

} // namespace dom
