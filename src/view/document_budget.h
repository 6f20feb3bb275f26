#pragma once

#include "tool/eval/budget.h"
#include "tool/object.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
/// leaves the view. The markup that these documents bring in is counted too, when it has arrived and before it is
/// parsed, since that is what their parsing, styling and memory grow with. Requests that hold room may end on any
/// thread.
///
/// It also counts what the scripts of all the view's documents, its own included, have stored into their elements:
/// each document adds its own count here while the view shows it, and takes it back when it goes.
class document_budget : public tool::object {
public:
    /// Far more than a page of frames and includes needs; few enough that pages whose frames or includes load each
    /// other under ever new addresses stop within a second or two and a few megabytes.
    static constexpr int default_documents = 256;

    /// Some hundred times the markup of a large page; little enough that frames or includes that fan out with large
    /// bodies stop after a few megabytes of markup, parsed within a second or two.
    static constexpr std::size_t default_bytes = std::size_t{4} << 20;

    explicit document_budget(int documents = default_documents, std::size_t bytes = default_bytes,
                             std::int64_t stored_bytes = tool::eval::max_stored_bytes)
        : left_(documents), bytes_left_(bytes), stored_limit_(stored_bytes) {}

    int left() const { return left_.load(std::memory_order_relaxed); }
    std::size_t bytes_left() const { return bytes_left_.load(std::memory_order_relaxed); }

    /// Takes room for one document. When none is left, the keepers let their documents go, those that have kept theirs
    /// in the order that they began keeping, until there is room or none keeps any.
    bool take() { return take_room(1, 0); }
    /// Takes room for `bytes` of markup, in the same way.
    bool take_bytes(std::size_t bytes) { return take_room(0, bytes); }
    void give_back(int documents, std::size_t bytes = 0) {
        left_.fetch_add(documents, std::memory_order_relaxed);
        bytes_left_.fetch_add(bytes, std::memory_order_relaxed);
    }

    /// What the scripts of the view's documents have stored, as their documents last counted it, and how much they may.
    std::int64_t stored_bytes() const { return stored_.load(std::memory_order_relaxed); }
    std::int64_t stored_limit() const { return stored_limit_; }
    /// Counts what a document's scripts stored, or with a negative count what it no longer holds.
    void add_stored(std::int64_t bytes) { stored_.fetch_add(bytes, std::memory_order_relaxed); }
    /// Whether `bytes` more fit. When they do not, the keepers let their documents go, which gives back what those
    /// hold, until they fit or none keeps any.
    bool make_stored_room(std::int64_t bytes);

    /// Keepers are added and removed, and room taken, on the thread of the view.
    void add_keeper(document_keeper& keeper);
    void remove_keeper(document_keeper& keeper);

private:
    bool take_room(int documents, std::size_t bytes);
    bool take_once(int documents, std::size_t bytes);
    /// Has one keeper let a document go; false when none did.
    bool reclaim();

    std::atomic<int> left_;
    std::atomic<std::size_t> bytes_left_;
    std::atomic<std::int64_t> stored_ = 0;
    const std::int64_t stored_limit_;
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
    std::size_t bytes() const { return bytes_; }

    /// Adds room for `bytes` of markup, taken from the budget of this claim; false, taking none, when the budget has
    /// not that much left or the claim is empty.
    bool take_bytes(std::size_t bytes);

    /// Adds the room of `other`, which is then empty. Claims on different budgets do not merge: `other` ends.
    void add(document_claim other);
    void release();

private:
    tool::handle<document_budget> budget_;
    int documents_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace view
