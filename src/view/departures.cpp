#include "view/departures.h"

#include "view/view.h"

#include <algorithm>

namespace view {

void departures::add(view& from, dom::element& root) {
    if (root.departed().from == &from)
        return;
    root.set_departed({&from, from.thread()});
    roots_.emplace_back(&root);
}

void departures::forget(dom::element& root) {
    if (!root.departed().from)
        return;
    root.set_departed({});
    std::erase(roots_, &root);
}

void departures::settle(view& from, bool all) {
    std::vector<tool::handle<dom::element>> leaving;
    std::vector<tool::handle<dom::element>> joined;
    std::erase_if(roots_, [&](const tool::handle<dom::element>& root) {
        if (root->parent) {
            // Put into a tree by a way that did not tell: the list follows the tree's root.
            root->set_departed({});
            joined.push_back(root);
            return true;
        }
        if (!all && root->ref_count() > 1)
            return false;
        root->set_departed({});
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
