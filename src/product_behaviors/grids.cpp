#include "product_behaviors/grids.h"

#include "pelorid/failures.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/grid_rows.h"
#include "product_behaviors/row_sorting.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <optional>
#include <string>

namespace product {
namespace {

namespace state = api::element_state;

void move_anchor(const element& table, int index) {
    if (const element anchor = select_first_fmt(table, "tr:anchor"))
        anchor.set_state(0, state::anchor, false);
    table.child(index).set_state(state::anchor, 0, false);
}

bool is_displayed(const element& row) {
    return row.style_attribute("display") != L"none";
}

/// Orders rows by the text of one cell, each row's key taken once. A row without the cell sorts as empty text.
class cell_text_comparator final : public row_comparator {
public:
    cell_text_comparator(int column, bool ignore_case) : row_comparator(column), ignore_case_(ignore_case) {}

    void add_row(const element& row) {
        std::wstring text = row.child(column).inner_text();
        if (ignore_case_)
            std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
        keys_.emplace(row.handle(), std::move(text));
    }

    int compare(const element& first, const element& second) override {
        const auto a = keys_.find(first.handle()), b = keys_.find(second.handle());
        if (a == keys_.end() || b == keys_.end())
            return 0;
        return a->second.compare(b->second);
    }

private:
    const bool ignore_case_;
    std::map<element_handle, std::wstring> keys_;
};

} // namespace

void behavior_grid::check_range(const element& table, int index, bool set) const {
    const element anchor = select_first_fmt(table, "tr:anchor");
    const int anchored = anchor ? anchor.index() : 0;
    const int lowest = std::max(std::min(index, anchored), header_row_count(table));
    for (int i = std::max(index, anchored); i >= lowest; --i) {
        const element row = table.child(i);
        if (row.is_visible())
            row.set_state(set ? state::checked : 0, set ? 0 : state::checked, !is_ex());
    }
}

void behavior_grid::select_row(const element& table, const element& row, std::uint32_t keys, bool double_click,
                               bool smooth) const {
    const element previous = current_row(table);
    const bool quiet = is_ex();
    const std::uint32_t selected = quiet ? state::current : state::current | state::checked;
    if (!table.has_attribute("multiple")) {
        if (previous && previous != row)
            previous.set_state(0, quiet ? state::current : state::current | state::checked, true);
        row.set_state(selected, 0, true);
    } else {
        checked_visitor unchecking(false, !quiet);
        if (keys & api::key_state::shift) {
            select_elements_fmt(table, unchecking, "tr:checked");
            check_range(table, row.index(), true);
            row.set_state(selected, 0, true);
        } else if (keys & api::key_state::control) {
            const bool checked = row.has_state(state::checked);
            row.set_state(checked ? 0 : state::checked, checked ? state::checked : 0, !quiet);
            move_anchor(table, row.index());
            row.set_state(state::current, 0, true);
        } else {
            select_elements_fmt(table, unchecking, "tr:checked");
            move_anchor(table, row.index());
            row.set_state(selected, 0, true);
        }
        if (previous && previous != row)
            previous.set_state(0, state::current, true);
    }
    row.scroll_into_view(smooth ? api::scroll_flag::smooth : 0);
    report_row_click(table, row, double_click);
}

void behavior_grid::sort_by(const element& table, const element& cell) const {
    cell_text_comparator comparator(cell.index(), kind_ == family::sortable_ex);
    const int first = header_row_count(table), end = table.child_count();
    const bool keyed = pelorid::GuardedOr(
        false,
        [&] {
            for (int i = first; i < end; ++i)
                comparator.add_row(table.child(i));
            return true;
        },
        pelorid::known_point::grid_sort);
    if (keyed)
        sort_children(table, first, end, comparator);
}

void behavior_grid::header_click(const element& table, const element& cell) const {
    post_header_click(table, cell);
    if (!sorts())
        return;
    const element sorted_by = select_first_fmt(table, "th:checked");
    if (sorted_by == cell)
        return;
    if (sorted_by)
        sorted_by.set_state(0, state::checked, true);
    cell.set_state(state::checked, 0, true);
    const element current = current_row(table);
    sort_by(table, cell);
    if (current)
        current.scroll_into_view(0);
}

bool behavior_grid::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                             std::uint32_t buttons, std::uint32_t keys) {
    if (command != api::mouse_code::down && command != api::mouse_code::double_click)
        return false;
    const element table(handle);
    if (const element row = child_containing(table, target)) {
        if (row.index() < header_row_count(table)) {
            if (const element cell = child_containing(row, target))
                header_click(table, cell);
        } else {
            select_row(table, row, keys, command == api::mouse_code::double_click, false);
        }
    }
    return buttons == api::mouse_button::left;
}

bool behavior_grid::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                           std::uint32_t keys) {
    if (command != api::key_code::down)
        return false;
    const element table(handle);
    const int first = header_row_count(table), last = table.child_count() - 1;
    const auto select = [&](const element& row, bool smooth) {
        if (row)
            select_row(table, row, keys, false, smooth);
        return true;
    };
    // The first visible row from `from` on in the direction of `step`, not beyond the body rows.
    const auto first_visible = [&](int from, int step) {
        for (int i = from; i >= first && i <= last; i += step) {
            if (element row = table.child(i); row.is_visible())
                return row;
        }
        return element();
    };
    // The displayed row nearest to the limit one view height beyond the scroll view.
    const auto page = [&](bool up) {
        const RECT view = table.location(api::location_area::client_area | api::location_origin::view);
        const int limit = up ? 2 * view.top - view.bottom : 2 * view.bottom - view.top;
        element examined;
        for (int i = up ? last : first; up ? i >= first : i <= last; i += up ? -1 : 1) {
            element row = table.child(i);
            if (!is_displayed(row))
                continue;
            const RECT box = row.location(api::location_area::border_box | api::location_origin::view);
            if (up ? box.top < limit : box.bottom > limit)
                return examined ? examined : row;
            examined = std::move(row);
        }
        return examined;
    };
    const element current = current_row(table);
    switch (key) {
    case VK_PRIOR: return select(page(true), true);
    case VK_NEXT: return select(page(false), true);
    case VK_END: return select(first_visible(last, -1), true);
    case VK_HOME: return select(first_visible(first, 1), true);
    case VK_UP: return select(first_visible(current ? current.index() - 1 : last, -1), false);
    case VK_DOWN: return select(first_visible(current ? current.index() + 1 : first, 1), false);
    case 'A':
        if (!(keys & api::key_state::control) || !table.has_attribute("multiple"))
            return false;
        {
            checked_visitor checking(true, !is_ex());
            select_elements_fmt(table, checking, "tr");
        }
        return true;
    default: return false;
    }
}

} // namespace product
