#pragma once

// Identifiers as hosts pass them. The interfaces take an identifier by reference, but a host calls them through their
// slots with a plain pointer, which may be null.

#include "pelorid/helpers.h"

namespace runtime {

inline bool IsNullId(const GUID& id) noexcept {
    // Read through a volatile copy: a reference may not be null in C++, so the compiler would drop a plain test.
    const GUID* volatile address = &id;
    return address == nullptr;
}

/// `pelorid::QueryAmong`, which answers a missing identifier as a bad argument and stores null.
template <class Primary, class... Others, class Object>
HRESULT QueryChecked(Object* object, const GUID& id, void** out) {
    if (out && IsNullId(id)) {
        *out = nullptr;
        return pelorid::object_result::bad_argument;
    }
    return pelorid::QueryAmong<Primary, Others...>(object, id, out);
}

} // namespace runtime
