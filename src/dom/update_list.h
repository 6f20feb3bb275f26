#pragma once

#include "dom/element.h"

#include <unordered_map>

namespace dom {

/// The elements of one view that wait to be restyled, laid out or repainted. Each stands for its whole subtree.
class update_list {
public:
    /// The number of update scopes that are open; the outermost one flushes when it closes.
    int nesting = 0;

    bool empty() const { return entries_.empty(); }

    /// Marks the element's styles stale and queues it; with `relayout`, its size may have changed. Nothing for an
    /// element outside any view.
    void request(view::view& view, element* stale, bool relayout);

    /// As `request`, but first wakes the view if nothing was waiting, so that a flush follows.
    void schedule(view::view& view, element* stale, bool relayout);

    /// Brings the queued elements up to date.
    void flush(view::view& view);

    /// Forgets them instead.
    void clear();

private:
    void append(element& stale);
    bool is_covered(const element& stale) const;
    element* superseding(int place) const;

    element_list entries_;

    /// For each element that stands for its subtree: the entries before this place that lie inside it need no work.
    std::unordered_map<const element*, int> places_;
    bool flushing_ = false;
};

} // namespace dom
