#include "view/departures.h"

#include "view/view.h"

#include <algorithm>

namespace view {
namespace {

/// Guards the marks of departed roots against holders on other threads, which read them to wake the view. A view
/// clears every mark that names it before it goes.
tool::critical_section& marks_lock() {
    static tool::critical_section lock;
    return lock;
}

} // namespace

void departures::mark(dom::element& root, view* from) {
    const tool::critical_section_guard guard(marks_lock());
    root.set_departed(from ? dom::element::departure{from, from->thread()} : dom::element::departure{});
}

void departures::add(view& from, dom::element& root) {
    if (root.departed().from == &from)
        return;
    mark(root, &from);
    roots_.emplace_back(&root);
}

void departures::forget(dom::element& root) {
    if (!root.departed().from)
        return;
    mark(root, nullptr);
    std::erase(roots_, &root);
}

void departures::release(dom::element& element) {
    const dom::element::departure seen = element.departed();
    if (!seen.from) {
        element.release();
        return;
    }
    if (seen.thread == GetCurrentThreadId()) {
        element.release();
        const tool::critical_section_guard guard(seen.from->lock);
        seen.from->departed.settle(*seen.from);
        return;
    }
    const tool::critical_section_guard guard(marks_lock());
    view* const from = element.departed().from;
    element.release();
    if (from)
        from->wake();
}

void departures::settle(view& from, bool all) {
    std::vector<tool::handle<dom::element>> leaving;
    std::vector<tool::handle<dom::element>> joined;
    std::erase_if(roots_, [&](const tool::handle<dom::element>& root) {
        if (root->parent) {
            // Put into a tree by a way that did not tell: the list follows the tree's root.
            mark(*root, nullptr);
            joined.push_back(root);
            return true;
        }
        if (!all && root->ref_count() > 1)
            return false;
        mark(*root, nullptr);
        leaving.push_back(root);
        return true;
    });
    for (const auto& root : joined) {
        dom::element& top = root->root();
        const view* const now_in = top.view() ? top.view() : top.departed().from;
        if (!now_in)
            add(from, top);
        else if (now_in != &from)
            leaving.push_back(root);
    }
    // Detached only once the list is consistent, since the behaviours may move elements while they hear of it.
    for (const auto& root : leaving)
        root->detach_from_view(from);
}

} // namespace view
