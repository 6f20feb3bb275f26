#pragma once

#include "dom/behavior/event_handler.h"

#include <vector>

namespace behavior {

/// The handlers of one element or window, in the order in which they are asked. While a handler is being asked it may
/// attach or detach any handler, itself included: a walk covers those that were linked when it began and still are.
class handler_chain {
public:
    bool empty() const { return !handlers_; }
    event_handler* first() const { return handlers_ ? handlers_->items.front().get() : nullptr; }
    bool contains(const event_handler& handler) const;

    /// The first handler of exactly this name.
    event_handler* find(std::string_view name) const;

    // These only link and unlink; the caller tells the handler.

    void push_back(tool::handle<event_handler> handler);

    /// Links at the front, or second if the handler yields to a first one that does not.
    void push_front(tool::handle<event_handler> handler);

    /// False when the handler is not in the chain.
    bool remove(const event_handler& handler);

    /// Asks `question(handler)` of each handler in turn until one answers true.
    template <typename Question>
    bool ask(Question&& question) const {
        if (!handlers_)
            return false;
        const tool::handle<const handler_list> walked = handlers_;
        for (const auto& handler : walked->items) {
            if ((walked == handlers_ || contains(*handler)) && question(*handler))
                return true;
        }
        return false;
    }

    /// As above, among the handlers that subscribe to `group`.
    template <typename Question>
    bool ask(event_group group, Question&& question) const {
        return ask([&](event_handler& handler) { return handler.wants(group) && question(handler); });
    }

    /// Calls `notice(handler)` for every handler.
    template <typename Notice>
    void tell(Notice&& notice) const {
        ask([&](event_handler& handler) {
            notice(handler);
            return false;
        });
    }

    /// As above, for the handlers that subscribe to `group`.
    template <typename Notice>
    void tell(event_group group, Notice&& notice) const {
        tell([&](event_handler& handler) {
            if (handler.wants(group))
                notice(handler);
        });
    }

private:
    using handler_vector = std::vector<tool::handle<event_handler>>;

    /// Counted, so that the chain is one pointer wide: every element has one, and few have a handler in it.
    struct handler_list : tool::object {
        explicit handler_list(handler_vector items) : items(std::move(items)) {}
        const handler_vector items;
    };

    void insert(std::size_t place, tool::handle<event_handler> handler);

    /// Null when there are none. Replaced whole at each change, so that a walk keeps its list and its handlers alive.
    tool::handle<const handler_list> handlers_;
};

} // namespace behavior
