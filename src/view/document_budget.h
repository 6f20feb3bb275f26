#pragma once

#include "tool/object.h"

#include <atomic>
#include <vector>

namespace view {

/// Keeps documents that nothing shows, only in case they are wanted again, and lets them go when room is short.
class document_keeper {
public:
    /// Lets go of the kept document least likely to be wanted; false when it keeps none.
    virtual bool let_one_go() = 0;

protected:
    ~document_keeper() = default;
};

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

    /// Takes room for one document. When none is left, the keepers let their documents go, those that have kept theirs
    /// in the order that they began keeping, until there is room or none keeps any.
    bool take();
    void give_back(int documents) { left_.fetch_add(documents, std::memory_order_relaxed); }

    /// Keepers are added and removed, and room taken, on the thread of the view.
    void add_keeper(document_keeper& keeper);
    void remove_keeper(document_keeper& keeper);

private:
    bool take_one();

    std::atomic<int> left_;
    std::vector<document_keeper*> keepers_;
    bool is_reclaiming_ = false;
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
