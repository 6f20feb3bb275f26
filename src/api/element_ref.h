#pragma once

#include "api/element.h"

#include <utility>

namespace api {

/// Holds one reference on an element, or nothing.
class element_ref {
public:
    element_ref() = default;
    element_ref(element_handle element) : element_(element) {
        if (element_)
            element_use(element_);
    }
    element_ref(const element_ref& other) : element_ref(other.element_) {}
    element_ref(element_ref&& other) noexcept : element_(std::exchange(other.element_, nullptr)) {}
    ~element_ref() {
        if (element_)
            element_unuse(element_);
    }
    element_ref& operator=(element_ref other) noexcept {
        std::swap(element_, other.element_);
        return *this;
    }

    /// Takes over the reference that `element_create` or `element_clone` handed over.
    static element_ref adopt(element_handle owned) {
        element_ref ref;
        ref.element_ = owned;
        return ref;
    }

    element_handle get() const { return element_; }
    operator element_handle() const { return element_; }

private:
    element_handle element_ = nullptr;
};

} // namespace api
