#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

namespace dom {

/// One piece of a length that is being shared out. Sizes are pixels.
struct space_item {
    int min = 0;
    int max = 0;   ///< 0 for no maximum.
    int size = 0;  ///< The result.
    int share = 0; ///< The weight; 0 for a fixed item, and for one that was frozen at a limit.
};

/// What weights mean when they add up to less than 100.
enum class share_mode {
    proportions, ///< The items take all the free space.
    percentages, ///< The items take that many hundredths of it, and the rest stays free.
};

/// Shares a length among items by their weights. An item whose portion falls outside its limits is frozen at that
/// limit, and the others share what is left. The pixels lost to truncation go to the later items.
class space_distributor {
public:
    /// Adds an item of size `min`. A maximum below the minimum counts as the minimum.
    void add(int min, int max, int share);

    void add_fixed(int size) { add(size, 0, 0); }

    /// Sizes the items and answers the space used. Call it once, after all items are added.
    int distribute(int available, share_mode mode);

    /// The items in the order added.
    virtual std::span<const space_item> items() const = 0;

    int size_at(std::size_t index) const { return items()[index].size; }

    /// The space that `distribute` did not give out; negative when the fixed items alone overflow.
    int remaining() const { return remaining_; }

    /// The sum of the weights as added.
    long long share_total() const { return share_total_; }

    /// The sum of the sizes of the fixed and the frozen items.
    int fixed_total() const { return fixed_total_; }

protected:
    ~space_distributor() = default;

    virtual void append(const space_item& item) = 0;
    virtual std::span<space_item> storage() = 0;
    /// Room for one index per item, for `distribute` to list the items that still share.
    virtual std::span<std::size_t> open_indices() = 0;

private:
    long long share_total_ = 0;
    int fixed_total_ = 0;
    int remaining_ = 0;
};

/// For the seven lengths of a box on one axis: margin, border, padding, size, padding, border, margin. It allocates
/// nothing.
class box_distributor final : public space_distributor {
public:
    std::span<const space_item> items() const override { return items_; }

private:
    void append(const space_item& item) override {
        assert(count_ < items_.size());
        items_[count_++] = item;
    }
    std::span<space_item> storage() override { return items_; }
    std::span<std::size_t> open_indices() override { return open_; }

    std::array<space_item, 7> items_{};
    std::array<std::size_t, 7> open_{};
    std::size_t count_ = 0;
};

/// For any number of items: the children of a flow, the tracks of a grid, the columns of a table.
class flow_distributor final : public space_distributor {
public:
    explicit flow_distributor(std::size_t expected_items) { items_.reserve(expected_items); }

    std::span<const space_item> items() const override { return items_; }

private:
    void append(const space_item& item) override { items_.push_back(item); }
    std::span<space_item> storage() override { return items_; }
    std::span<std::size_t> open_indices() override {
        open_.resize(items_.size());
        return open_;
    }

    std::vector<space_item> items_;
    std::vector<std::size_t> open_;
};

} // namespace dom
