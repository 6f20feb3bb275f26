#include "tool/eval/vm.h"

#include "platform/thread_slot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tool::eval {
namespace {

constexpr int first_stack_size = 128;

// A script has no loops, but recursion is as good as one. These keep it from taking the window with it.
constexpr int max_frames = 1024;
// Executions within each other use the native stack: enumerations and sorts, and the scripts of other elements that
// a script starts, each with a machine of its own. So the bound is the thread's.
constexpr int max_executions = 48;
tool::thread_slot<int> executions;

/// One execution on the native stack, for as long as it lives.
class execution_depth {
public:
    execution_depth() { ++executions; }
    ~execution_depth() { --executions; }
    execution_depth(const execution_depth&) = delete;
    execution_depth& operator=(const execution_depth&) = delete;

    bool is_too_deep() const { return executions > max_executions; }
};

/// Bytes that are no instruction are reported and passed over.
void report_unknown(opcode code) {
    std::array<char, 32> message{"unknown bytecode="};
    char* const digits = message.data() + std::strlen(message.data());
    char* end = std::to_chars(digits, message.end() - 2, static_cast<int>(code)).ptr;
    *end++ = '\n';
    std::fwrite(message.data(), 1, end - message.data(), stdout);
}

/// How many operands follow each opcode.
int operand_count(opcode code) {
    switch (code) {
    case opcode::call: return 2;
    case opcode::line:
    case opcode::load_literal:
    case opcode::get_constant:
    case opcode::get_attribute:
    case opcode::set_attribute:
    case opcode::get_property:
    case opcode::set_property:
    case opcode::get_local:
    case opcode::set_local:
    case opcode::jump_if_false:
    case opcode::jump_if_true:
    case opcode::jump:
    case opcode::enter:
    case opcode::load_function:
    case opcode::get_style:
    case opcode::set_style: return 1;
    default: return 0;
    }
}

} // namespace

struct step_count {
    std::int64_t taken = 0;
    /// The last activation begun on this thread. Numbers don't repeat between runs, so a function kept from one run
    /// finds no activation of another.
    std::uint32_t activations = 0;
    /// Instructions that the pass has not been told of: it is told in batches, which spares a look-up of the thread's
    /// pass at each.
    int unpassed = 0;
    /// Of the texts and variables made since they were last counted as held, beside what was held then.
    std::int64_t bytes = 0;
    /// That run, and those that it started, which are running still.
    array<const vm*> machines;
};

namespace {

constexpr int pass_batch = 256;

bool pass_instructions(step_count& steps) {
    return take_pass_steps(std::exchange(steps.unpassed, 0));
}

/// The count of the outermost run on this thread.
tool::thread_slot<step_count*> running_steps;
tool::thread_slot<std::uint32_t> last_activation;

/// Makes a machine count its steps for as long as it lives: into the count of the run that started it, or, for the
/// outermost run, into a count of its own, in the pass that is open or else in one of its own.
class step_account {
public:
    step_account(const vm& machine, step_count*& steps) : steps_(steps) {
        if (steps_)
            return;
        owner_ = true;
        steps_ = running_steps;
        if (!steps_) {
            own_.activations = last_activation;
            running_steps = steps_ = &own_;
            pass_.emplace();
        }
        steps_->machines.push(&machine);
    }
    ~step_account() {
        if (!owner_)
            return;
        steps_->machines.pop();
        if (steps_ == &own_) {
            pass_instructions(own_);
            last_activation = own_.activations;
            running_steps = nullptr;
        }
        steps_ = nullptr;
    }
    step_account(const step_account&) = delete;
    step_account& operator=(const step_account&) = delete;

private:
    step_count*& steps_;
    step_count own_;
    std::optional<script_pass> pass_;
    bool owner_ = false;
};

bool take_run_steps(step_count& steps, std::int64_t count) {
    return (steps.taken += count) <= max_run_steps && take_pass_steps(count);
}

constexpr std::int64_t text_bytes(std::int64_t characters) {
    return (characters + 1) * static_cast<std::int64_t>(sizeof(wchar_t)) + 16;
}

} // namespace

/// What the running machines of a run hold, each text counted once however many values share it.
std::int64_t bytes_held(const step_count& steps) {
    std::unordered_set<const void*> seen;
    std::int64_t bytes = 0;
    for (const vm* machine : steps.machines)
        bytes += machine->held_bytes(seen);
    return bytes;
}

void take_steps(std::int64_t count) {
    step_count* const steps = running_steps;
    if (steps && !take_run_steps(*steps, count))
        throw runtime_error(runtime_fault::too_many_steps, 0);
}

vm::vm(const program& script, script_object& global, script_object& self)
    : program_(&script), global_(&global), self_(&self) {}

bool vm::begins_with_enter() const {
    // Every program begins with the `enter` of its own locals.
    const byte_array& code = program_->bytecode;
    return code.size() > operand_size && code[0] == static_cast<std::uint8_t>(opcode::enter);
}

value vm::run() {
    stack_.reserve(first_stack_size);
    if (begins_with_enter())
        execute(value(0, function_unit), 0);
    return accumulator_;
}

value vm::call(const value& function, std::span<const value> arguments) {
    if (!program_->has_function(function))
        raise(runtime_fault::not_a_function);
    const int passed = std::min(param_count(function), static_cast<int>(arguments.size()));
    stack_.push(value::make_script_object(global_));
    stack_.append(arguments.data(), passed);
    execute(function, 1 + passed);
    return accumulator_;
}

int vm::param_count(const value& function) const {
    return program_->has_function(function) ? program_->operand_at(function.as_int() + 1) : 0;
}

bool vm::truth(const value& condition) {
    switch (condition.type()) {
    case value_type::undefined:
    case value_type::null: return false;
    case value_type::boolean:
    case value_type::integer: return condition.as_int() != 0;
    case value_type::real: return condition.as_float() != 0;
    case value_type::script_object: {
        const script_object* object = object_of(condition);
        return object && object->truth();
    }
    default: return true;
    }
}

std::optional<runtime_error> vm::refusal() const {
    if (!begins_with_enter())
        return std::nullopt;
    if (executions + 1 > max_executions)
        return runtime_error(runtime_fault::calls_too_deep, line_);
    if (!take_pass_steps(0))
        return runtime_error(runtime_fault::too_many_steps, line_);
    return std::nullopt;
}

/// Runs `function`, whose receiver and arguments are the `stacked` topmost values, until it returns.
void vm::execute(const value& function, int stacked) {
    const execution_depth depth;
    if (depth.is_too_deep())
        raise(runtime_fault::calls_too_deep);
    const step_account account(*this, steps_);
    // A pass that has spent its budget runs nothing more.
    if (!take_pass_steps(0))
        raise(runtime_fault::too_many_steps);
    const int outer_frames = frames_.size();
    int position = enter(function, stacked, 0);
    const auto operand = [&] { return program_->operand_at(std::exchange(position, position + operand_size)); };
    const auto jump_if = [&](bool condition) {
        if (const int target = operand(); condition)
            position = target;
    };

    const int end = program_->bytecode.size();
    while (frames_.size() > outer_frames && position < end) {
        take_step();
        const auto code = static_cast<opcode>(program_->bytecode[position++]);
        if (code > last_opcode) {
            report_unknown(code);
            continue;
        }
        if (position + operand_count(code) * operand_size > end)
            break;
        switch (code) {
        case opcode::line: line_ = operand(); break;
        case opcode::push: stack_.push(accumulator_); break;
        case opcode::pop:
            if (!stack_.empty())
                accumulator_ = stack_.pop();
            break;
        case opcode::negate:
            take_text_steps(text_length(accumulator_));
            accumulator_ = negate(accumulator_);
            break;
        case opcode::logical_not: accumulator_ = logical_not(accumulator_); break;
        case opcode::load_literal: accumulator_ = program_->constants[operand()]; break;
        case opcode::load_true: accumulator_ = true; break;
        case opcode::load_false: accumulator_ = false; break;
        case opcode::load_undefined: accumulator_.clear(); break;
        case opcode::load_cancel: accumulator_ = cancel_value(); break;
        case opcode::load_global: accumulator_ = value::make_script_object(global_); break;
        case opcode::load_self: accumulator_ = value::make_script_object(self_); break;
        case opcode::load_function:
            // The function remembers the activation that defined it, whose variables it may reach.
            accumulator_ = value::make_tagged_int(operand(), frames_.back().activation, function_unit);
            break;
        case opcode::get_constant:
            accumulator_ = value::make_script_object(global_);
            get(&script_object::get_constant, operand(), runtime_fault::constant_not_found);
            break;
        case opcode::get_attribute: get_attribute(operand()); break;
        case opcode::set_attribute:
            set(&script_object::set_attribute, operand(), runtime_fault::attribute_not_written);
            break;
        case opcode::get_property: get(&script_object::get_property, operand(), runtime_fault::state_not_found); break;
        case opcode::set_property:
            set(&script_object::set_property, operand(), runtime_fault::state_not_written);
            break;
        case opcode::get_style: get(&script_object::get_style, operand(), runtime_fault::attribute_not_found); break;
        case opcode::set_style: set(&script_object::set_style, operand(), runtime_fault::attribute_not_written); break;
        case opcode::get_local: {
            const value* variable = local(std::exchange(position, position + operand_size));
            accumulator_ = variable ? *variable : value();
            break;
        }
        case opcode::set_local:
            if (value* variable = local(std::exchange(position, position + operand_size)))
                *variable = accumulator_;
            break;
        case opcode::call: {
            const int name = operand();
            const int count = operand();
            position = call_instruction(name, count, position);
            break;
        }
        case opcode::leave: {
            call_frame frame = frames_.pop();
            position = frame.return_position;
            locals_ = std::move(frame.saved_locals);
            break;
        }
        case opcode::enumerate: enumerate(); break;
        case opcode::jump_if_false: jump_if(!truth(accumulator_)); break;
        case opcode::jump_if_true: jump_if(truth(accumulator_)); break;
        case opcode::jump: jump_if(true); break;
        default: accumulator_ = apply(code, stack_.pop(), accumulator_);
        }
    }
}

/// Performs the `enter` instruction of `function` and answers the position after it. Control reaches that instruction
/// in no other way.
int vm::enter(const value& function, int stacked, int return_position) {
    if (frames_.size() == max_frames)
        raise(runtime_fault::calls_too_deep);
    const int position = function.as_int();
    const int definer = frame_of_activation(function.int_tag());
    frames_.push({return_position, std::exchange(locals_, {}), ++steps_->activations, definer});
    if (const int local_count = program_->operand_at(position + 1); local_count > 0) {
        const int argument_count = std::max(stacked - 1, 0);
        locals_.append(stack_.end() - argument_count, argument_count);
        locals_.resize(std::max(local_count, argument_count));
        hold(static_cast<std::int64_t>(locals_.size()) * sizeof(value));
    }
    stack_.truncate(stack_.size() - stacked);
    return position + 1 + operand_size;
}

/// Answers the position to go on at.
int vm::call_instruction(int name, int stacked, int next_position) {
    accumulator_.set_null();
    value* const receiver = stack_.end() - stacked;
    if (program_->has_function(*receiver)) {
        const value function = *receiver;
        return enter(function, stacked, next_position);
    }

    // A native function may call back, which moves the stack and overwrites the accumulator.
    const value_array operands(std::make_move_iterator(receiver), std::make_move_iterator(stack_.end()));
    stack_.truncate(stack_.size() - stacked);
    value result = value::make_null();
    for (const value& operand : operands)
        take_text_steps(text_length(operand));
    if (!call_native(program_->names[name], operands.front(), std::span(operands).subspan(1), result))
        raise(runtime_fault::function_not_found, program_->names[name]);
    take_text_steps(text_length(result));
    hold_text(result);
    accumulator_ = std::move(result);
    return next_position;
}

void vm::enumerate() {
    const value collection = stack_.pop();
    const value function = accumulator_;
    if (!collection.is_script_object())
        raise(runtime_fault::not_enumerable);
    if (!program_->has_function(function))
        raise(runtime_fault::not_a_function);
    if (script_object* object = object_of(collection)) {
        object->visit([&](const value& item) { return !call(function, {&item, 1}).is_undefined(); });
    }
    accumulator_ = true;
}

void vm::take_step() {
    if (++steps_->taken > max_run_steps || (++steps_->unpassed == pass_batch && !pass_instructions(*steps_)))
        raise(runtime_fault::too_many_steps);
}

/// Counts memory that the run makes. Past the bound what its values hold is counted again, since much of what was
/// made may be gone; the run ends when that is still too much.
void vm::hold(std::int64_t bytes) const {
    if ((steps_->bytes += bytes) <= max_run_bytes)
        return;
    take_steps(steps_->machines.size());
    steps_->bytes = bytes_held(*steps_) + bytes;
    if (steps_->bytes > max_run_bytes)
        raise(runtime_fault::too_much_memory);
}

void vm::hold_text(const value& made) const {
    if (made.is_string())
        hold(text_bytes(text_length(made)));
}

std::int64_t vm::held_bytes(std::unordered_set<const void*>& seen) const {
    std::int64_t bytes = 0;
    const auto count = [&](const value& item) {
        if (item.is_string() && seen.insert(item.as_text().data()).second)
            bytes += text_bytes(text_length(item));
    };
    const auto count_all = [&](const value_array& items) {
        bytes += static_cast<std::int64_t>(items.size()) * sizeof(value);
        std::ranges::for_each(items, count);
    };
    take_steps((stack_.size() + locals_.size()) / characters_per_step);
    count(accumulator_);
    count_all(stack_);
    count_all(locals_);
    for (const call_frame& frame : frames_) {
        take_steps(frame.saved_locals.size() / characters_per_step + 1);
        count_all(frame.saved_locals);
    }
    return bytes;
}

// What an object reads, writes or makes of a text costs in proportion to its length.

void vm::get(getter operation, int name, runtime_fault fault) {
    const value holder = std::exchange(accumulator_, {});
    script_object* object = object_of(holder);
    if (!object || !(object->*operation)(program_->names[name], accumulator_))
        raise(fault, program_->names[name]);
    take_text_steps(text_length(accumulator_));
    hold_text(accumulator_);
}

void vm::set(setter operation, int name, runtime_fault fault) {
    const value holder = stack_.pop();
    script_object* object = object_of(holder);
    take_steps(object_operation_steps + text_length(accumulator_) / characters_per_step);
    if (!object || !(object->*operation)(program_->names[name], accumulator_))
        raise(fault, program_->names[name]);
}

void vm::get_attribute(int name) {
    if (accumulator_.is_string() && program_->names[name] == L"length")
        accumulator_ = static_cast<int>(accumulator_.as_text().size());
    else
        get(&script_object::get_attribute, name, runtime_fault::attribute_not_found);
}

/// The variable that the operand at `operand_position` addresses. A distance counts definitions outward: from the
/// running function to the activation that defined it, from there to the one that defined that function, and so on.
/// Where one of them has ended, the variable is gone, and nothing else stands in for it.
value* vm::local(int operand_position) {
    const auto [slot, distance] = std::bit_cast<local_address>(program_->operand_at(operand_position));
    int frame = frames_.size() - 1;
    for (int step = 0; step < distance && frame >= 0; ++step)
        frame = frames_[frame].definer;
    if (frame < 0)
        raise(runtime_fault::unknown_variable, program_->outer_variable_name(operand_position));
    value_array& locals = frame == frames_.size() - 1 ? locals_ : frames_[frame + 1].saved_locals;
    if (locals.empty())
        return nullptr;
    if (slot >= locals.size()) {
        hold(static_cast<std::int64_t>(slot + 1 - locals.size()) * sizeof(value));
        locals.resize(slot + 1);
    }
    return &locals[slot];
}

/// The frame that began `activation`, if it has not ended; -1 otherwise, and for 0, which no function defined.
int vm::frame_of_activation(std::uint32_t activation) const {
    if (activation == 0)
        return -1;
    const auto found = std::ranges::lower_bound(frames_, activation, {}, &call_frame::activation);
    return found != frames_.end() && found->activation == activation ? static_cast<int>(found - frames_.begin()) : -1;
}

void vm::raise(runtime_fault fault, wrange name) const {
    throw runtime_error(fault, line_, name);
}

} // namespace tool::eval
