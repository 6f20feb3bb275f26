#pragma once

#include "tool/object.h"

#include <atomic>

namespace view {

/// The documents that one view may hold at once besides its own: the documents of its frames, wherever and however
/// they are made, and the documents that includes bring into any of its documents. Room for each is taken before it is
/// asked for, so that nothing is requested that would not be held, and comes back when the document that holds it
/// leaves the view. Requests that hold room may end on any thread.
class document_budget : public tool::object {
public:
    /// Far more than a page of frames and includes needs; few enough that pages whose frames or includes load each
    /// other under ever new addresses stop within a second or two and a few megabytes.
    static constexpr int default_documents = 256;

    explicit document_budget(int documents = default_documents) : left_(documents) {}

    int left() const { return left_.load(std::memory_order_relaxed); }

    /// Takes room for one document, or none when none is left.
    bool take();
    void give_back(int documents) { left_.fetch_add(documents, std::memory_order_relaxed); }

private:
    std::atomic<int> left_;
};

/// Room for some documents taken from a budget. It goes back when the claim ends, unless it was handed on first.
class document_claim {
public:
    document_claim() = default;
    document_claim(document_claim&& other) noexcept;
    document_claim& operator=(document_claim&& other) noexcept;
    ~document_claim() { release(); }

    /// Room for one document, or an empty claim when the budget has none left.
    static document_claim take(document_budget& budget);

    explicit operator bool() const { return documents_ > 0; }
    int documents() const { return documents_; }

    /// Adds the room of `other`, which is then empty. Claims on different budgets do not merge: `other` ends.
    void add(document_claim other);
    void release();

private:
    tool::handle<document_budget> budget_;
    int documents_ = 0;
};

} // namespace view
