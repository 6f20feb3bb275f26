#pragma once

#include "tool/value.h"

#include <functional>
#include <span>

namespace tool::eval {

/// Is given each item of an enumeration, and answers false when the script's function gave undefined.
using script_callback = std::function<bool(const value& item)>;

/// How scripts see every object. An operation answers whether the object knows the name; the machine turns false into
/// a runtime error. A getter that answers true may leave `result` as it is.
class script_object : public object {
public:
    /// `@name`
    virtual bool get_constant(wrange /*name*/, value& /*result*/) { return false; }

    /// `object.name`
    virtual bool get_attribute(wrange /*name*/, value& /*result*/) { return false; }
    virtual bool set_attribute(wrange /*name*/, const value&) { return false; }

    /// `object::name`
    virtual bool get_style(wrange /*name*/, value& /*result*/) { return false; }
    virtual bool set_style(wrange /*name*/, const value&) { return false; }

    /// `object:name`
    virtual bool get_property(wrange /*name*/, value& /*result*/) { return false; }
    virtual bool set_property(wrange /*name*/, const value&) { return false; }

    /// `object.name(arguments)`. `result` starts as null. The arguments stay valid while script functions are called.
    virtual bool call(wrange /*name*/, std::span<const value> /*arguments*/, value& /*result*/) { return false; }

    /// Asked of the global object for em, ex and percent lengths.
    virtual bool length_to_pixels(const value& /*length*/, int& /*pixels*/) { return false; }

    /// `object -> function`
    virtual void visit(const script_callback&) {}

    /// What the object counts as in a condition.
    virtual bool truth() const = 0;
};

/// The object that `holder` holds, if that is a `T`.
template <class T = script_object>
T* object_of(const value& holder) {
    return dynamic_cast<T*>(holder.as_script_object());
}

/// The value of the keyword `cancel`: an event script that ends with it marks its event handled.
constexpr std::uint32_t cancel_unit = 0x7C01;

inline value cancel_value() {
    return value::make_null(cancel_unit);
}

inline bool is_cancel(const value& result) {
    return result.is_null() && result.unit() == cancel_unit;
}

/// Set in the code of a key literal such as '^S'.
constexpr std::uint32_t control_key_flag = 0x80000000;

} // namespace tool::eval
