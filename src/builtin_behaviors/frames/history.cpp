/*
 * Keeps a single list of frame states that current_ divides into what lies behind and what lies
 * ahead. A push cuts off the part ahead and adds an entry, a drop undoes the latest push, and a
 * step back or forward trades an entry with its frame. Documents that fall out of the list go
 * through discard(), which spares those still listed, so the lists have to be brought up to date
 * before it is called. The first push registers with the view's document budget, and detaching or
 * destruction ends that.
 */
#include "builtin_behaviors/frames/history.h"

#include "view/origin.h"
#include "view/view.h"

#include <ranges>

namespace behavior {

bool history::on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) {
    // The frame has dealt with the link on the way down, so no drop can follow now.
    if (event.is_bubbling(event_code::hyperlink_click))
        discard(view, std::exchange(displaced_, {}));
    if (event.is(event_code::history_push))
        return push(view, element, event);
    if (event.is(event_code::history_drop))
        return drop(view, element);
    return (event.is(event_code::go_back) || event.is(event_code::go_forward)) &&
           go(view, element, event.is(event_code::go_forward));
}

bool history::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (!event.is(view::key_code::down) || (event.key_state & view::key_modifier::alt) == 0 ||
        (event.key != VK_LEFT && event.key != VK_RIGHT))
        return false;
    // The key only posts the event; the step itself is taken in on_behavior_event().
    view.post_element_event(element, event.key == VK_LEFT ? event_code::go_back : event_code::go_forward);
    return true;
}

bool history::on_script_call(view::view& view, dom::element& element, std::string_view name,
                             std::span<const tool::value> arguments, tool::value& result) {
    if (!arguments.empty())
        return false;
    // Only this way passes an origin on, so steps asked for by events skip the origin check in
    // go().
    if (name == "goBack" || name == "goForward")
        result = go(view, element, name == "goForward", script_caller());
    else if (name == "canGoBack" || name == "canGoForward")
        result = can_go(name == "canGoForward");
    else
        return false;
    return true;
}

history::~history() {
    stop_keeping();
}

// Detaching and the destructor both come here, and the second call finds no budget and does
// nothing more.
void history::stop_keeping() {
    if (budget_)
        budget_->remove_keeper(*this);
    budget_ = nullptr;
    view_ = nullptr;
    element_ = nullptr;
}

bool history::let_one_go() {
    if (!view_ || entries_.empty())
        return false;
    // Of A, B, C with current_ 2, A goes and current_ becomes 1, still between B and C. With
    // current_ 0, C goes and current_ stays.
    const std::size_t place = current_ > 0 ? 0 : entries_.size() - 1;
    const history_entry dropped = entries_[place];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
    if (place < current_)
        --current_;
    discard(*view_, {dropped});
    view_->post_element_event(*element_, event_code::history_changed);
    return true;
}

void history::on_detached(view::view& view, dom::element&) {
    stop_keeping();
    // Both lists are emptied before their documents are discarded, because discard() keeps
    // whatever they still hold.
    const std::vector<history_entry> entries = std::exchange(entries_, {});
    current_ = 0;
    discard(view, std::exchange(displaced_, {}));
    discard(view, entries);
    for (const history_entry& entry : entries | std::views::reverse) {
        if (!entry.frame->parent && !entry.frame->has_flag(dom::element_flags::left_view))
            entry.frame->detach_from_view(view);
    }
}

bool history::push(view::view& view, dom::element& element, const dom::behavior_event& event) {
    if (!event.source || !event.heir())
        return false;
    if (!budget_) {
        view_ = &view;
        element_ = &element;
        budget_ = view.documents;
        budget_->add_keeper(*this);
    }
    history_entry entry{event.heir(), {}};
    entry.state.size = entry.frame->size;
    entry.state.document = event.source->document();
    if (entry.state.document)
        entry.state.scroll = entry.state.document->scroll_position();
    // A focus outside this element is not recorded.
    if (dom::element* const focus = view.focus_element(); focus && focus->is_descendant_of(&element, false))
        entry.state.focus = focus;

    // With A, B, C and current_ 1, B and C are moved to `ahead`, the list shrinks to A, and the
    // new entry makes it A, new with current_ 2.
    std::vector<history_entry> ahead(entries_.begin() + current_, entries_.end());
    entries_.resize(current_++);
    entries_.push_back(entry);
    // For an anchor the cut-off entries wait in displaced_, and the swap hands the ones from an
    // earlier push to discard(). For any other reason both lots go at once.
    if (event.reason == static_cast<int>(history_reason::anchor))
        ahead.swap(displaced_);
    else
        std::ranges::copy(std::exchange(displaced_, {}), std::back_inserter(ahead));
    discard(view, std::move(ahead));
    view.post_element_event(element, event_code::history_changed);
    return true;
}

bool history::drop(view::view& view, dom::element& element) {
    if (entries_.empty())
        return false;
    // A push leaves its entry last, so this takes back the latest one. From A, new with B and C
    // displaced, the list becomes A, B, C again with current_ 1.
    const history_entry dropped = entries_.back();
    entries_.pop_back();
    current_ = entries_.size();
    std::ranges::copy(std::exchange(displaced_, {}), std::back_inserter(entries_));
    discard(view, {dropped});
    view.post_element_event(element, event_code::history_changed);
    return true;
}

bool history::go(view::view& view, dom::element& element, bool forward, const view::origin* asking) {
    discard(view, std::exchange(displaced_, {}));
    if (!can_go(forward))
        return false;
    const std::size_t place = forward ? current_ : current_ - 1;
    // This is a copy, as the call below may lead to changes in entries_ that would leave a
    // reference dangling.
    history_entry entry = entries_[place];
    if ((asking && !view::may_load_into(*asking, *entry.frame)) || !entry.frame->on_method_call(view, entry.state))
        return false;

    // Those who saw the documents change places may have changed the list.
    if (place < entries_.size() && entries_[place].frame == entry.frame) {
        // The entry now holds what the frame showed before and changes sides: going back from
        // current_ 2 trades entry 1 and sets current_ to 1, so that entry lies ahead.
        entries_[place] = entry;
        current_ = forward ? place + 1 : place;
    } else {
        // The entry's place is gone, so the document that it received in the trade would otherwise
        // be kept by no list.
        discard(view, {entry});
    }
    view.post_element_event(element, event_code::history_changed);
    return true;
}

void history::discard(view::view& view, std::vector<history_entry> dropped) const {
    for (const history_entry& entry : dropped | std::views::reverse) {
        dom::element* const document = entry.state.document;
        const auto lists_it = [&](const history_entry& other) { return other.state.document == document; };
        // A document in the tree, one that still has a view and one that has left already are
        // passed over, as is one that another entry still needs.
        if (document && !document->parent && !document->view() && !document->has_flag(dom::element_flags::left_view) &&
            std::ranges::none_of(entries_, lists_it) && std::ranges::none_of(displaced_, lists_it))
            document->detach_from_view(view);
    }
}

} // namespace behavior
