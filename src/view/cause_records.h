#pragma once

#include "view/actor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace dom {
class element;
}

namespace view {

/// What a view remembers of the code that caused work still to come, so that the work is done on that code's behalf
/// as well: who changed which elements until their styles follow (`dom::element::changed_by`), who changed what the
/// next paint lays out and tells the new sizes of, and who may have moved what lies under a mouse that stays still.
/// Every record holds the least powers of all that it stands for (`merge`), keeps no document, element or view alive,
/// and goes with what it describes: an element's record as the element leaves the view, all of them as the view lets
/// its document go. Timers, animations and posted events keep who started or posted them in records of their own,
/// the same value merged the same way, which go with the timer, the animation or the event.
class cause_records {
public:
    cause_records() = default;
    cause_records(const cause_records&) = delete;
    cause_records& operator=(const cause_records&) = delete;
    ~cause_records() { changed(); }

    /// The records of the whole view.
    enum class cause {
        resize,       ///< Changed what the next paint lays out and tells the new sizes of.
        pointer_move, ///< May have moved what lies under the mouse since it was last looked at.
        hover_place,  ///< Moved the hover element under a mouse that had not moved, until the user moves it.
    };

    /// Who an element's record stands for. An element that code changed keeps it until its style is resolved; then it
    /// hands it, once, to the children whose styles wait, which find it with their parent until theirs are resolved.
    struct element_record {
        /// Who changed the element since its style was last resolved.
        std::shared_ptr<const actor> own;
        /// What it handed down as its style was resolved, to the children that still wait for it.
        std::shared_ptr<const actor> handed;
        /// How many children wait for it (`dom::element_flags::changer_handed`).
        int waiting = 0;
        bool empty() const { return !own && !handed && waiting == 0; }
    };

    /// The record of `which`; nobody when none.
    const actor& of(cause which) const;
    /// Adds `acting` to the record of `which`.
    void note(cause which, const actor& acting);
    /// The record of `which`, which starts afresh.
    actor take(cause which);
    void reset(cause which, actor acting = actor());

    /// Keeps in `record` the least powers of it and `acting` (`actor::least`), and the record itself where `acting`
    /// takes nothing away. Null stands for nobody.
    static void merge(actor& record, const actor& acting);
    static void merge(std::shared_ptr<const actor>& record, const std::shared_ptr<const actor>& acting);

    element_record* find(const dom::element& element) {
        element_record* const found = remembered(element);
        return found ? found : find_kept(element);
    }
    element_record& at(const dom::element& element);
    /// Drops the record of `element` where it stands for nothing any more.
    void drop_if_empty(const dom::element& element);
    void drop(const dom::element& element);
    /// How many elements have a record.
    std::size_t size() const { return elements_.size(); }
    /// How many records of elements were made since the view began.
    std::uint64_t made() const { return made_; }

    /// Forgets every record, as the view lets its document go.
    void clear();

    /// Whether `parent` was found last to answer `record` alone for the changes that wait below it, with no record or
    /// mark of who waits changed since: the children of one parent that a change forgets again ask one after another.
    bool answers_alone(const dom::element& parent, const actor* record) {
        for (std::size_t i = 0; i < answered_.size(); ++i) {
            if (answered_[i].first == &parent && answered_[i].second == record) {
                // The one found goes to the front, those before it one place back.
                const auto found = answered_[i];
                for (; i > 0; --i)
                    answered_[i] = answered_[i - 1];
                answered_[0] = found;
                return true;
            }
        }
        return false;
    }
    /// Keeps the answer as the latest; one found last (`answers_alone`) is at the front already and is kept once.
    void remember_answer(const dom::element& parent, const actor* record) {
        if (answered_[0].first == &parent && answered_[0].second == record)
            return;
        for (std::size_t i = answered_.size() - 1; i > 0; --i)
            answered_[i] = answered_[i - 1];
        answered_[0] = {&parent, record};
    }
    /// To be called at every change of a record, of the marks of who waits, or of the tree around them.
    void forget_answers() {
        answered_ = {};
        changed();
    }

    /// Whether `parent` was found in this view (`see_in_view`) with no list of children changed since, so that its
    /// children are in this view as well.
    bool is_seen_in_view(const dom::element& parent) const {
        return seen_in_view_ == &parent && seen_at_ == generation();
    }
    void see_in_view(const dom::element& parent) {
        seen_in_view_ = &parent;
        seen_at_ = generation();
    }

    /// Counts every change of the records of any view, of the marks of who waits, and of any list of children: an
    /// answer found while it stood holds while it stands (`change_note_hint`).
    static std::uint64_t generation() { return generation_.load(std::memory_order_relaxed); }
    /// Counts a change that `generation` tells of.
    static void changed() { generation_.fetch_add(1, std::memory_order_relaxed); }

private:
    actor& slot(cause which);

    element_record* remembered(const dom::element& element) {
        for (auto& [key, found] : recent_) {
            if (key == &element)
                return found;
        }
        return nullptr;
    }
    /// The record of `element` in the table, remembered as found last.
    element_record* find_kept(const dom::element& element);
    void remember(const dom::element& element, element_record& found);

    std::unordered_map<const dom::element*, element_record> elements_;
    std::uint64_t made_ = 0;
    /// The records found last: the children of a parent ask for it one after another, and each of them for its own
    /// in between. The table's entries stay where they are as it grows.
    std::array<std::pair<const dom::element*, element_record*>, 2> recent_{};
    /// What `answers_alone` finds, the latest first. A record found here is held by the elements that answer it.
    std::array<std::pair<const dom::element*, const actor*>, 4> answered_{};
    /// Starts above the generation of a hint that has found nothing yet.
    static inline std::atomic<std::uint64_t> generation_{1};
    const dom::element* seen_in_view_ = nullptr;
    std::uint64_t seen_at_ = 0;
    actor resized_for_;
    actor pointer_moved_for_;
    actor hover_placed_for_;
};

} // namespace view
