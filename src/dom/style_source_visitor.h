#pragma once

#include <string_view>

namespace css {
struct rule;
}

namespace dom {

/// Is told where an element's style comes from, in the order in which the sources are applied.
class style_source_visitor {
public:
    virtual void on_rule(const css::rule& rule) = 0;
    virtual void on_style_attribute(std::wstring_view text) = 0;
    virtual void on_runtime_style() = 0;

protected:
    ~style_source_visitor() = default;
};

} // namespace dom
