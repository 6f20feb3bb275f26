#pragma once

#include "dom/layout/out_of_flow_list.h"

namespace dom {

/// The children of an element. Anyone may read them; they change only through the owner's `edit_children`, which
/// forgets what the owner and its ancestors had worked out about their subtrees.
class child_list {
public:
    int size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    bool has_index(int index) const noexcept { return items_.has_index(index); }
    const tool::handle<element>* begin() const noexcept { return items_.begin(); }
    const tool::handle<element>* end() const noexcept { return items_.end(); }
    const tool::handle<element>& operator[](int index) const noexcept { return items_[index]; }
    const tool::handle<element>& front() const noexcept { return items_.front(); }
    const tool::handle<element>& back() const noexcept { return items_.back(); }
    operator const element_list&() const noexcept { return items_; }

private:
    friend class element;
    element_list items_;
};

} // namespace dom
