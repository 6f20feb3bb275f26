#pragma once

#include "platform/critical_section.h"
#include "tool/hash_map.h"

namespace tool {

/// A name table that the whole process shares: any thread may look names up and add them.
template <class Table>
class shared_table {
public:
    using key_type = typename Table::key_type;
    using view_type = typename Table::view_type;

    shared_table() = default;
    /// The listed names get the indexes of their places in the list.
    shared_table(std::initializer_list<view_type> names) : table_(names) {}

    int find(view_type name) const {
        const critical_section_guard guard(lock_);
        return table_.find(name);
    }
    int add(view_type name) {
        const critical_section_guard guard(lock_);
        return table_.add(name);
    }
    int find_or_add(view_type name, bool add_when_absent) { return add_when_absent ? add(name) : find(name); }

    /// The name of `index`; empty for an index that was never handed out.
    key_type operator[](int index) const {
        const critical_section_guard guard(lock_);
        return index >= 0 && index < table_.size() ? table_[index] : key_type();
    }
    int size() const {
        const critical_section_guard guard(lock_);
        return table_.size();
    }

private:
    mutable critical_section lock_;
    Table table_;
};

using shared_atom_table = shared_table<atom_table>;
using shared_watom_table = shared_table<watom_table>;
using shared_string_table = shared_table<string_table>;

} // namespace tool
