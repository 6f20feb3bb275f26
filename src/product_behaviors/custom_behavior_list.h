#pragma once

#include "platform/critical_section.h"
#include "product_behaviors/custom_behavior.h"

#include <string>
#include <string_view>
#include <vector>

namespace product {

/// The behaviours that the engine's registry lacks, by name. Any thread may use it.
class custom_behavior_list {
public:
    /// The list of the process: the product behaviours, and ahead of them those that hosts register.
    static custom_behavior_list& instance();

    /// The new entry hides older ones of the same name.
    void push(std::string_view name, std::shared_ptr<custom_behavior> behavior);
    void remove(const custom_behavior& behavior);

    /// The newest entry of exactly this name, or null.
    std::shared_ptr<custom_behavior> find(std::string_view name) const;

private:
    struct entry {
        std::string name;
        std::shared_ptr<custom_behavior> behavior;
    };

    mutable tool::critical_section lock_;
    std::vector<entry> entries_; ///< Oldest first.
};

/// Pushes the product behaviours.
void register_product_behaviors(custom_behavior_list& list);

} // namespace product
