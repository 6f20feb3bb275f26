#pragma once

#include "tool/eval/budget.h"
#include "tool/eval/errors.h"
#include "tool/eval/program.h"

#include <optional>
#include <unordered_set>

namespace tool::eval {

/// What one run, with the runs that it starts, has spent.
struct step_count;

/// Runs one program once: an accumulator machine with a value stack. Its operations throw `runtime_error`, after
/// which the machine is good only for destruction.
class vm {
public:
    /// `global` supplies functions, constants and the conversion of relative lengths; `self` is the keyword's value.
    vm(const program& script, script_object& global, script_object& self);

    /// Answers the value of the script's last expression.
    value run();

    /// The error with which `run` would end before the script's first instruction, found without unwinding a stack:
    /// the pass has spent its budget, or runs are nested too deeply. None when the script may start.
    std::optional<runtime_error> refusal() const;

    /// Calls a function of the running script from native code. Arguments beyond its `param_count` are dropped.
    value call(const value& function, std::span<const value> arguments);

    /// A function's parameters and the variables first assigned in it; 0 for a value that is no function.
    int param_count(const value& function) const;

    /// What a value counts as in a condition. Unlike for '!', the empty string and 0px are true.
    static bool truth(const value&);

    /// A number or a length in pixels, as arithmetic takes it: em, ex and percentages through the global object. False
    /// for shares and the units without pixels; a value of any other type is 0.
    bool length_pixels(const value& operand, int& pixels) const;

private:
    bool begins_with_enter() const;

    /// Begins one activation of a function; its locals are the next frame's saved ones, or the current ones when it is
    /// the last.
    struct call_frame {
        int return_position;
        value_array saved_locals;
        /// Numbers activations in the order they began on the thread, so the frames stay sorted by it.
        std::uint32_t activation;
        /// The frame of the activation in which the running function was defined, while that lasts; -1 otherwise.
        int definer;
    };
    using getter = bool (script_object::*)(wrange, value&);
    using setter = bool (script_object::*)(wrange, const value&);

    // The interpreter (vm.cpp).
    void execute(const value& function, int stacked);
    int enter(const value& function, int stacked, int return_position);
    int call_instruction(int name, int stacked, int next_position);
    void enumerate();
    void take_step();
    void hold(std::int64_t bytes) const;
    void hold_text(const value&) const;
    std::int64_t held_bytes(std::unordered_set<const void*>& seen) const;
    void get(getter, int name, runtime_fault);
    void set(setter, int name, runtime_fault);
    void get_attribute(int name);
    value* local(int operand_position);
    int frame_of_activation(std::uint32_t activation) const;
    [[noreturn]] void raise(runtime_fault, wrange name = {}) const;

    // Operators (operators.cpp).
    value apply(opcode, const value& left, const value& right) const;
    value add(const value& left, const value& right) const;
    value subtract(const value& left, const value& right) const;
    value multiply(const value& left, const value& right) const;
    value divide(const value& left, const value& right) const;
    value modulo(const value& left, const value& right) const;
    value power(const value& left, const value& right) const;
    value join(const value& left, const value& right) const;
    value add_lengths(const value& left, const value& right, int sign) const;
    std::int64_t pixels_or_raise(const value&) const;
    void require_int(const value& left, const value& right) const;
    static value negate(const value&);
    static value logical_not(const value&);

    // Native functions (builtins.cpp).
    bool call_native(wrange name, const value& receiver, std::span<const value> arguments, value& result);

    handle<const program> program_;
    handle<script_object> global_, self_;
    value accumulator_;
    value_array stack_;
    value_array locals_;
    array<call_frame> frames_;
    int line_ = 0;
    /// Of the outermost run on this thread, which the runs it starts share; null while this machine does not run.
    step_count* steps_ = nullptr;

    friend std::int64_t bytes_held(const step_count&);
};

/// Counts work of the script run in progress on this thread that instructions do not count: elements visited by a
/// search or an operation on a set, and items sorted. Past the run's bound or its pass's, which instructions count
/// towards too, the run ends with a `runtime_error`. Without a run in progress it does nothing.
void take_steps(std::int64_t count);

/// Counts the work of copying, comparing, converting or measuring this many characters of text, one step for each
/// `characters_per_step`, so that operations on long texts cost a run what their work costs.
inline void take_text_steps(std::int64_t characters) {
    take_steps(characters / characters_per_step);
}

/// The characters of a text value; 0 for any other.
inline std::int64_t text_length(const value& item) {
    return item.is_string() ? static_cast<std::int64_t>(item.as_text().size()) : 0;
}

/// The order of min, max and limit: as floats if either is one, else as ints unless strings are all there is to go by.
bool less_than(const value& a, const value& b);

} // namespace tool::eval
