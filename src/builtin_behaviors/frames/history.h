#pragma once

#include "builtin_behaviors/frames/frame.h"
#include "view/document_budget.h"

#include <vector>

namespace behavior {

struct history_entry {
    tool::handle<dom::element> frame;
    frame_state_block state;
};

/// The back and forward list of the frames inside an element. It keeps the documents that they leave alive outside the
/// tree. Each step trades an entry for what its frame shows, so that the list can be walked both ways. When the view
/// has no room for another document, the list gives up its oldest entries, so that browsing never stops.
class history final : public event_handler, public view::document_keeper {
public:
    ~history();

    std::string_view name() const override { return "history"; }
    behavior::control_type control_type() const override { return control_type::none; }

    void on_detached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_script_call(view::view&, dom::element&, std::string_view name, std::span<const tool::value> arguments,
                        tool::value& result) override;

private:
    bool push(view::view& view, dom::element& element, const dom::behavior_event& event);
    bool drop(view::view& view, dom::element& element);
    /// `asking` is the origin of the page script that asks, null for the user, the host and the engine: it brings a
    /// document back only into a frame that it may load into.
    bool go(view::view& view, dom::element& element, bool forward, const view::origin* asking = nullptr);
    bool can_go(bool forward) const { return forward ? current_ < entries_.size() : current_ > 0; }

    /// Takes the documents that nothing shows or lists any more out of the view.
    void discard(view::view& view, std::vector<history_entry> dropped) const;

    /// Drops the oldest entry behind, or with none behind the farthest ahead.
    bool let_one_go() override;
    void stop_keeping();

    /// While it keeps documents: the view whose room they take, and the element that the history is attached to.
    view::view* view_ = nullptr;
    dom::element* element_ = nullptr;
    tool::handle<view::document_budget> budget_;

    std::vector<history_entry> entries_;
    std::size_t current_ = 0; ///< The entries before it lie behind, and the others ahead.

    /// What lay ahead before the push for an anchor. It comes back if the link turns out to scroll nothing.
    std::vector<history_entry> displaced_;
};

} // namespace behavior
