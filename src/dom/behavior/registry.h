#pragma once

#include "dom/behavior/event_handler.h"

#include <string>
#include <tuple>

namespace behavior {

/// Makes the behaviours of one name.
class factory : public tool::object {
public:
    explicit factory(std::string_view name) : name_(name) {}

    std::string_view name() const { return name_; }
    virtual tool::handle<event_handler> create() const = 0;

private:
    std::string name_;
};

/// Replaces any factory of the same name. The registry has no lock: it is filled before the first window exists.
void register_factory(tool::handle<factory> maker);

/// Registers a factory that makes a `Behavior` from copies of `arguments`.
template <typename Behavior, typename... Arguments>
void register_behavior(std::string_view name, Arguments... arguments) {
    class typed_factory final : public factory {
    public:
        typed_factory(std::string_view name, Arguments... arguments) : factory(name), arguments_(arguments...) {}

        tool::handle<event_handler> create() const override {
            return std::apply([](const auto&... values) { return tool::make_handle<Behavior>(values...); }, arguments_);
        }

    private:
        std::tuple<Arguments...> arguments_;
    };
    register_factory(tool::make_handle<typed_factory>(name, arguments...));
}

/// A new behaviour of exactly this name; null when no factory has it.
tool::handle<event_handler> create_by_name(std::string_view name);

} // namespace behavior

namespace view {

/// A new behaviour for the element, from the registry or else from the host. Only "hyperlink" is offered to the host
/// first. Null when neither knows the name. `named_by` is what named it, as `behavior::event_handler::named_by` keeps
/// it; while the behaviour is made, `naming_source` answers it for the element, so that what the behaviour does
/// before it is attached (looking for its parts) is done as what named it.
tool::handle<behavior::event_handler> create_behavior(view& view, dom::element& element, std::string_view name,
                                                      std::string_view named_by = {});

/// What named the behaviour that this thread makes for `element` now (`create_behavior`); empty when none is being
/// made for it, or when its document's own markup or sheets named it.
std::string_view naming_source(const dom::element& element);

} // namespace view
