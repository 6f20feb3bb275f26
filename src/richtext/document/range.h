#pragma once

#include "richtext/document/bookmark.h"

namespace richtext {

/// The positions that a walker visits: from `start` up to but not including `end`. A step that leaves the range gives
/// the empty bookmark.
class range {
public:
    virtual ~range() = default;

    virtual bookmark start() = 0;
    virtual bookmark end() = 0;
    virtual bookmark next(bookmark position) = 0;
    virtual bookmark prev(bookmark position) = 0;

    virtual element* common_ancestor() const = 0;
    /// The elements of a range that knows them without a walk, in document order.
    virtual std::optional<element_list> top_elements() const { return std::nullopt; }

    /// Whether the range is written with a head and a body, and not as a fragment.
    virtual bool writes_full_document() const { return true; }
    virtual bool is_cell_range() const { return false; }
    /// Where the writer puts its selection markers.
    virtual bookmark selection_start_mark() const { return {}; }
    virtual bookmark selection_end_mark() const { return {}; }
};

/// Between two positions. With the start after the end, it runs to the end of the document.
class bookmark_range : public range {
public:
    bookmark_range(bookmark start, bookmark end) : start_(std::move(start)), end_(std::move(end)) {}

    bookmark start() override { return start_; }
    bookmark end() override { return end_; }
    bookmark next(bookmark position) override;
    bookmark prev(bookmark position) override;
    element* common_ancestor() const override;

private:
    bookmark start_, end_;
};

/// The content of a document's root, with the ends of a selection in it.
class element_range : public bookmark_range {
public:
    element_range(element& root, bookmark start_mark, bookmark end_mark);

    std::optional<element_list> top_elements() const override { return root_->children(); }
    bookmark selection_start_mark() const override { return start_mark_; }
    bookmark selection_end_mark() const override { return end_mark_; }

private:
    tool::handle<element> root_;
    bookmark start_mark_, end_mark_;
};

/// The same, written as a fragment.
class marked_element_range final : public element_range {
public:
    using element_range::element_range;

    bool writes_full_document() const override { return false; }
};

/// Cells of one table, each from before its content to its end.
class cell_list_range final : public range {
public:
    /// There has to be at least one cell.
    explicit cell_list_range(element_list cells) : cells_(std::move(cells)) {}

    bookmark start() override;
    bookmark end() override;
    bookmark next(bookmark position) override;
    bookmark prev(bookmark position) override;

    /// The table.
    element* common_ancestor() const override;
    std::optional<element_list> top_elements() const override { return cells_; }
    bool is_cell_range() const override { return true; }

private:
    bookmark_range current_range() const;

    element_list cells_;
    std::size_t current_ = 0;
};

} // namespace richtext
