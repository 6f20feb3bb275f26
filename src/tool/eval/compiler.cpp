#include "tool/eval/compiler.h"

#include "tool/eval/length_text.h"
#include "tool/eval/tokenizer.h"

#include <unordered_map>
#include <vector>

namespace tool::eval {
namespace {

/// Bounds the parser's recursion. A pair of parentheses takes four of these.
constexpr int max_nesting = 256;

struct token_opcode {
    token spelling;
    opcode code;
};

constexpr token_opcode keyword_values[] = {
    {token::keyword_true, opcode::load_true},      {token::keyword_false, opcode::load_false},
    {token::keyword_null, opcode::load_undefined}, {token::keyword_cancel, opcode::load_cancel},
    {token::keyword_self, opcode::load_self},
};

constexpr token_opcode bit_or_operators[] = {{symbol('|'), opcode::bit_or}};
constexpr token_opcode bit_and_operators[] = {{symbol('&'), opcode::bit_and}};
constexpr token_opcode comparison_operators[] = {
    {symbol('<'), opcode::less},    {token::less_or_equal, opcode::less_or_equal},
    {symbol('>'), opcode::greater}, {token::greater_or_equal, opcode::greater_or_equal},
    {token::equal, opcode::equal},  {token::not_equal, opcode::not_equal},
};
constexpr token_opcode additive_operators[] = {{symbol('+'), opcode::add}, {symbol('-'), opcode::subtract}};
constexpr token_opcode multiplicative_operators[] = {
    {symbol('*'), opcode::multiply}, {symbol('/'), opcode::divide}, {symbol('%'), opcode::modulo}};
constexpr token_opcode power_operators[] = {{symbol('^'), opcode::power}};
constexpr token_opcode unary_operators[] = {{symbol('-'), opcode::negate}, {symbol('!'), opcode::logical_not}};

/// An expression whose load has not been emitted yet, because it may turn out to be the target of an assignment.
/// For a member, the object is in the accumulator. The empty access is a value that is there already.
struct access {
    std::optional<opcode> load, store;
    int operand = 0;
};

/// url(a) and "a" are equal values, but not the same constant.
struct same_constant {
    std::size_t operator()(const value& constant) const { return constant.hash(); }
    bool operator()(const value& a, const value& b) const {
        return a.type() == b.type() && a.unit() == b.unit() && a == b;
    }
};

/// A recursive-descent parser that emits bytecode as it goes. Its grammar rules stand from the loosest to the tightest.
class compiler {
public:
    explicit compiler(wrange source) : tokens_(source) {}

    handle<program> compile_script() {
        scopes_.emplace_back();
        const int locals_operand = emit(opcode::enter, 0);
        while (!tokens_.accept(symbol(';')) && !tokens_.accept(token::end))
            if (!tokens_.accept(symbol(',')))
                load(expression());
        patch(locals_operand, scopes_.back().size());
        emit(opcode::leave);
        return program_;
    }

    const wchar_t* position() const { return tokens_.position(); }

private:
    using rule = access (compiler::*)();

    /// One level of recursion, for as long as it lives.
    class nesting {
    public:
        explicit nesting(compiler& owner) : depth_(owner.depth_) {
            if (++depth_ > max_nesting)
                owner.fail(parse_fault::too_complex);
        }
        ~nesting() { --depth_; }

    private:
        int& depth_;
    };

    access expression() { return assignment(&compiler::conditional); }

    access assignment(rule side) {
        access target = (this->*side)();
        while (tokens_.accept(symbol('='))) {
            if (target.store && target.store != opcode::set_local)
                emit(opcode::push);
            load((this->*side)());
            store(std::exchange(target, {}));
        }
        return target;
    }

    access conditional() {
        const nesting level(*this);
        access condition = logical_or();
        while (tokens_.accept(symbol('?'))) {
            load(std::exchange(condition, {}));
            int to_end = emit(opcode::jump_if_false, 0);
            load(assignment(&compiler::logical_or));
            if (tokens_.accept(symbol('#'))) {
                const int to_else = std::exchange(to_end, emit(opcode::jump, 0));
                patch(to_else, here());
                load(conditional());
            }
            patch(to_end, here());
        }
        return condition;
    }

    access logical_or() { return short_circuit(token::logical_or, opcode::jump_if_true, &compiler::logical_and); }
    access logical_and() { return short_circuit(token::logical_and, opcode::jump_if_false, &compiler::bit_or); }
    access bit_or() { return chain(bit_or_operators, &compiler::bit_and); }
    access bit_and() { return chain(bit_and_operators, &compiler::comparison); }
    access comparison() { return chain(comparison_operators, &compiler::additive); }
    access additive() { return chain(additive_operators, &compiler::multiplicative); }

    /// '/' and '%' take all that follows as their right operand: a / b * c is a / (b * c).
    access multiplicative() {
        const nesting level(*this);
        access left = power();
        while (const auto code = accept_any(multiplicative_operators))
            left = apply(*code, left, code == opcode::multiply ? &compiler::power : &compiler::multiplicative);
        return left;
    }

    access power() {
        const nesting level(*this);
        const access base = unary();
        return accept_any(power_operators) ? apply(opcode::power, base, &compiler::power) : base;
    }

    access unary() {
        const auto code = accept_any(unary_operators);
        if (!code) {
            tokens_.accept(symbol('+'));
            return postfix();
        }
        load(postfix());
        emit(*code);
        return {};
    }

    access postfix() {
        access object = primary();
        for (;;) {
            if (tokens_.accept(symbol('.'))) {
                object = member(object, opcode::get_attribute, opcode::set_attribute);
                if (tokens_.accept(symbol('(')))
                    object = call(object.operand);
            } else if (tokens_.accept(symbol(':'))) {
                object = member(object, opcode::get_property, opcode::set_property);
            } else if (tokens_.accept(token::double_colon)) {
                object = member(object, opcode::get_style, opcode::set_style);
            } else if (tokens_.accept(token::arrow)) {
                object = enumeration(object);
            } else {
                return object;
            }
        }
    }

    access primary() {
        const nesting level(*this);
        if (const auto code = accept_any(keyword_values)) {
            emit(*code);
            return {};
        }
        const token found = tokens_.next_token();
        if (found == symbol('('))
            return parenthesised_list();
        switch (found) {
        case token::number: return literal(value::from_text(tokens_.text()));
        case token::length: return literal(script_parse_length(tokens_.text()));
        case token::string: return literal(tokens_.text());
        case token::character: return literal(key_code(tokens_.text()));
        case token::constant: return {opcode::get_constant, {}, current_name()};
        case token::function_start: return function_literal();
        case token::keyword_return: return return_expression();
        case token::name: return variable_or_call();
        default: fail_at(found);
        }
    }

    access short_circuit(token spelling, opcode jump, rule operand) {
        access left = (this->*operand)();
        int_array exits;
        while (tokens_.accept(spelling)) {
            load(std::exchange(left, {}));
            exits.push(emit(jump, 0));
            load((this->*operand)());
        }
        for (const int exit : exits)
            patch(exit, here());
        return left;
    }

    access chain(std::span<const token_opcode> operators, rule operand) {
        access left = (this->*operand)();
        while (const auto code = accept_any(operators))
            left = apply(*code, left, operand);
        return left;
    }

    access apply(opcode code, const access& left, rule right) {
        load(left);
        emit(opcode::push);
        load((this->*right)());
        emit(code);
        return {};
    }

    access member(const access& object, opcode getter, opcode setter) {
        load(object);
        if (const token found = tokens_.next_token(); found != token::name)
            fail_at(found);
        return {getter, setter, current_name()};
    }

    access enumeration(const access& collection) {
        const token found = tokens_.next_token();
        if (found != token::name && found != token::function_start)
            fail_at(found, L"function name or function declaration: '(' params ')' statement ");
        tokens_.push_back(found);
        return apply(opcode::enumerate, collection, &compiler::primary);
    }

    access parenthesised_list() {
        while (!tokens_.accept(symbol(')'))) {
            load(expression());
            tokens_.accept(symbol(','));
        }
        return {};
    }

    access return_expression() {
        const token next = tokens_.next_token();
        tokens_.push_back(next);
        if (next == symbol(',') || next == symbol(';'))
            emit(opcode::load_undefined);
        else
            load(expression());
        emit(opcode::leave);
        return {};
    }

    access variable_or_call() {
        const int name = current_name();
        const access variable{opcode::get_local, opcode::set_local, name};
        if (!tokens_.accept(symbol('(')))
            return variable;
        if (program_->names[name] == L"url") {
            tokens_.read_text_until(')');
            return literal(value(tokens_.text(), value_unit::url));
        }
        emit(opcode::load_global);
        if (!is_selector_function(name) && find_variable(name))
            load(variable);
        return call(name);
    }

    /// The receiver is in the accumulator, and the '(' has been read.
    access call(int name) {
        emit(opcode::push);
        const int argument_count = is_selector_function(name) ? selector_argument() : arguments();
        emit(opcode::call, name);
        emit_operand(1 + argument_count);
        return {};
    }

    int arguments() {
        if (tokens_.accept(symbol(')')))
            return 0;
        int count = 0;
        while (!tokens_.accept(token::end)) {
            load(additive());
            emit(opcode::push);
            ++count;
            const token found = tokens_.next_token();
            if (found == symbol(')'))
                break;
            if (found != symbol(','))
                fail_at(found);
        }
        return count;
    }

    /// Raw selector text with expressions embedded between '<' and '>', joined into one string.
    int selector_argument() {
        int depth = 1;
        tokens_.read_selector_text(depth);
        access text = additive();
        for (token found; (found = tokens_.next_token()) != symbol(')');) {
            if (found == symbol('>'))
                tokens_.read_selector_text(depth);
            else if (found != symbol('<'))
                fail_at(found);
            text = apply(opcode::add, text, &compiler::additive);
        }
        load(text);
        emit(opcode::push);
        return 1;
    }

    access function_literal() {
        scopes_.emplace_back();
        for (token found; (found = tokens_.next_token()) != symbol(')') && found != token::end;) {
            if (found == token::name)
                add_variable(current_name());
            else if (found != symbol(','))
                fail_at(found, L"')'");
        }
        const int over_body = emit(opcode::jump, 0);
        const int start = here(); // The jump has marked the line, so the next instruction is the `enter`.
        program_->function_starts.push(start);
        const int locals_operand = emit(opcode::enter, 0);
        load(expression());
        patch(locals_operand, scopes_.back().size());
        emit(opcode::leave);
        patch(over_body, here());
        emit(opcode::load_function, start);
        scopes_.pop_back();
        return {};
    }

    // Names, constants and variables.

    int current_name() { return program_->names.add(tokens_.text()); }
    bool is_selector_function(int name) const { return program_->names[name].starts_with(L"$"); }

    access literal(const value& constant) {
        const auto [entry, is_new] = constant_indexes_.try_emplace(constant, program_->constants.size());
        if (is_new)
            program_->constants.push(constant);
        return {opcode::load_literal, {}, entry->second};
    }

    std::optional<local_address> find_variable(int name) const {
        for (std::uint16_t distance = 0; distance < scopes_.size(); ++distance)
            if (const int slot = scopes_.rbegin()[distance].index_of(name); slot >= 0)
                return local_address{static_cast<std::uint16_t>(slot), distance};
        return std::nullopt;
    }

    local_address add_variable(int name) {
        const int slot = scopes_.back().push(name);
        if (slot > UINT16_MAX)
            fail(parse_fault::too_complex);
        return {static_cast<std::uint16_t>(slot), 0};
    }

    // Emitting.

    void load(const access& source) {
        if (source.load == opcode::get_local) {
            const auto address = find_variable(source.operand);
            if (!address)
                fail(parse_fault::unknown_variable, program_->names[source.operand]);
            note_outer(emit(opcode::get_local, std::bit_cast<int>(*address)), *address, source.operand);
        } else if (source.load) {
            emit(*source.load, source.operand);
        }
    }

    void store(const access& target) {
        if (!target.store)
            fail(parse_fault::not_assignable);
        if (target.store != opcode::set_local) {
            emit(*target.store, target.operand);
            return;
        }
        const auto known = find_variable(target.operand);
        const local_address address = known ? *known : add_variable(target.operand);
        note_outer(emit(opcode::set_local, std::bit_cast<int>(address)), address, target.operand);
    }

    /// The machine names the variable when the function that holds it is no longer there.
    void note_outer(int operand_position, local_address address, int name) {
        if (address.distance > 0)
            program_->outer_variables.push({operand_position, name});
    }

    int here() const { return program_->bytecode.size(); }

    void emit(opcode code) {
        if (std::exchange(marked_line_, tokens_.line()) != tokens_.line())
            emit(opcode::line, marked_line_);
        program_->bytecode.push(static_cast<std::uint8_t>(code));
    }

    /// Answers the operand's position, for patching.
    int emit(opcode code, int operand) {
        emit(code);
        return emit_operand(operand);
    }

    int emit_operand(int operand) {
        const int position = here();
        program_->bytecode.resize(position + operand_size);
        patch(position, operand);
        return position;
    }

    void patch(int position, std::int32_t operand) {
        std::memcpy(&program_->bytecode[position], &operand, operand_size);
    }

    // Reading and failing.

    std::optional<opcode> accept_any(std::span<const token_opcode> choices) {
        for (const auto& [spelling, code] : choices)
            if (tokens_.accept(spelling))
                return code;
        return std::nullopt;
    }

    [[noreturn]] void fail(parse_fault fault, wrange quoted = {}) const {
        throw parse_error(fault, tokens_.line(), quoted);
    }

    [[noreturn]] void fail_at(token found, wrange required = {}) const {
        const parse_fault fault = required.empty() ? parse_fault::unexpected_token : parse_fault::required_token;
        throw parse_error(fault, tokens_.line(), token_name(found), required);
    }

    tokenizer tokens_;
    handle<program> program_ = make_handle<program>();
    std::unordered_map<value, int, same_constant, same_constant> constant_indexes_;
    /// The variables' names of the script and of each open function, in slot order.
    std::vector<int_array> scopes_;
    int marked_line_ = 0;
    int depth_ = 0;
};

} // namespace

handle<program> compile(wrange source, const wchar_t** end) {
    compiler translation(source);
    handle<program> compiled = translation.compile_script();
    if (end)
        *end = translation.position();
    return compiled;
}

} // namespace tool::eval
