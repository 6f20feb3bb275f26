/*
 * Runs small scripts through the compiler and the virtual machine and checks their values, their
 * errors and the limits on what they may use. `run` gives a script a fresh `notebook` as its
 * object, and `error_of` turns a failure into text that tells parsing from running. The tests go
 * from literals and operators through functions and the lifetime of their variables to budgets for
 * steps and memory, and end with bytecode and error messages.
 */
#include "tool/eval/compiler.h"
#include "tool/eval/length_text.h"
#include "tool/eval/vm.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tool::eval {
namespace {

/// Keeps what scripts store, echoes the selector of a "$" call and enumerates 1, 2, 3.
class notebook : public script_object {
public:
    // The prefix keeps the kinds of names apart in one map: "@" for constants, "." for attributes,
    // ":" for properties and "::" for styles. `self.a` and `self:a` are therefore two entries.
    bool get_constant(wrange name, value& result) override { return read(L"@" + ustring(name), result); }
    bool get_attribute(wrange name, value& result) override { return read(L"." + ustring(name), result); }
    bool set_attribute(wrange name, const value& item) override { return write(L"." + ustring(name), item); }
    bool get_property(wrange name, value& result) override { return read(L":" + ustring(name), result); }
    bool set_property(wrange name, const value& item) override { return write(L":" + ustring(name), item); }
    bool get_style(wrange name, value& result) override { return read(L"::" + ustring(name), result); }
    bool set_style(wrange name, const value& item) override { return write(L"::" + ustring(name), item); }
    bool truth() const override { return true; }

    bool call(wrange name, std::span<const value> arguments, value& result) override {
        // Both names need at least one argument. "silent" counts as handled but leaves the result
        // alone, which shows what a script gets from a call that returns nothing.
        if (name == L"$" || name == L"echo")
            result = arguments[0];
        return name == L"$" || name == L"echo" || name == L"silent";
    }

    bool length_to_pixels(const value& length, int& pixels) override {
        // An em is 10 pixels here: lengths in em are kept in thousandths, so 2em is 2000 and gives
        // 20. For other units the answer is false.
        pixels = length.as_int() / 100;
        return length.as_length_unit() == length_unit::em;
    }

    void visit(const script_callback& callback) override {
        // Stops as soon as the callback returns false, which is how a script ends an enumeration
        // early.
        for (int item = 1; item <= 3 && callback(item); ++item) {
        }
    }

private:
    bool read(const ustring& key, value& result) {
        const auto found = entries_.find(key);
        if (found != entries_.end())
            result = found->second;
        return found != entries_.end();
    }

    bool write(const ustring& key, const value& item) {
        entries_[key] = item;
        return true;
    }

    // The second entry is a plain 3 that carries the unit of a function, though no script defined
    // such a function. Tests use it to see that calling it fails.
    std::map<ustring, value> entries_{{L"@gap", 4}, {L".forged", value(3, function_unit)}};
};

value run(wrange source) {
    const auto object = make_handle<notebook>();
    // The one object is passed for both of the machine's object parameters, so a name called
    // without `self` can reach it as well.
    return vm(*compile(source), *object, *object).run();
}

string error_of(wrange source) {
    try {
        run(source);
    } catch (const parse_error& error) {
        return "parse: " + error.message;
    } catch (const runtime_error& error) {
        return "run: " + error.message;
    }
    return "none";
}

// The number is in the unit's stored form: whole pixels, percents and shares, but thousandths for
// units such as em, mm and in.
value length(int number, length_unit unit = length_unit::px) {
    return value::make_length(number, unit);
}

void expect_results(std::initializer_list<std::pair<const wchar_t*, value>> cases) {
    for (const auto& [source, expected] : cases) {
        const value result = run(source);
        EXPECT_EQ(result, expected) << ustring(source);
        // Type and unit are compared separately, so that the test does not depend on which
        // differences equality between values overlooks.
        EXPECT_EQ(result.type(), expected.type()) << ustring(source);
        EXPECT_EQ(result.unit(), expected.unit()) << ustring(source);
    }
}

// A leading 0 makes a number octal, and of several characters in single quotes the last one
// counts, so 'xy' is 121. Within $( ) the text is kept as it stands except for expressions in
// angle brackets: with n at 2, <n + 1> becomes 3, while \< stays a plain bracket.
TEST(script_language, reads_literals) {
    expect_results({
        {L"", {}},
        {L"010", 8},
        {L"1.5", 1.5},
        {L"0x10", {}},
        {L"2*3", {}},
        {L"null", {}},
        {L"cancel", cancel_value()},
        {L"'a'", 97},
        {L"''", 0},
        {L"'ESCAPE'", 27},
        {L"'xy'", 121},
        {L"'^UP'", 0},
        {L"'^a'", 0x80000061},
        {LR"("a\n\"b)", L"a\n\"b"},
        {L"/* 1 */ 2 // 3", 2},
        {L"@gap", 4},
        {L"\"a.png\", url(a.png)", value(L"a.png", value_unit::url)},
        {LR"(n = 2, $(li:not(.a<n + 1>)\<x))", L"li:not(.a3)<x"},
    });
}

// Pixels lose their fraction, so 12.9px is 12, while 1.5em is 1500 thousandths. An unknown unit
// such as "p" leaves a number without a unit, and 9999999in would be 9,999,999,000, so it stops at
// INT_MAX. A trailing blank makes the whole text invalid.
TEST(script_language, reads_lengths) {
    const std::pair<const wchar_t*, value> cases[] = {
        {L"12.9px", length(12)},
        {L"2*", length(200, length_unit::share)},
        {L"10", length(10000, no_unit)},
        {L"1.5em", length(1500, length_unit::em)},
        {L"-0.25mm", length(-250, length_unit::mm)},
        {L"-1.5em", length(-1500, length_unit::em)},
        {L"3p", length(3000, no_unit)},
        {L"9999999in", length(INT_MAX, length_unit::in)},
        {L"10px ", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(script_parse_length(text), expected) << ustring(text);
}

// The grouping differs from C. Division groups to the right, so 8 / 4 / 2 is 8 / 2, and
// multiplication binds tighter, so 12 / 2 * 3 is 12 / 6. The minus sign binds tighter than the
// power: - 2^2 is 4. '#' separates the branches of a condition, and names may contain hyphens,
// which is why a-b is one variable.
TEST(script_language, groups_operators) {
    expect_results({
        {L"8 / 4 / 2", 4},
        {L"2 * 3 / 2", 3},
        {L"12 / 2 * 3", 2},
        {L"- 2^2", 4},
        {L"2^3^2", 512},
        {L"9 - 3 - 2", 4},
        {L"1 | 6 & 3", 3},
        {L"0 || \"\" && 7", 7},
        {L"0 ? 1", 0},
        {L"0 ? 1 # 0 ? 2 # 3", 3},
        {L"1 ? 0 ? 2 # 3", 3},
        {L"a-b = 5, a-b", 5},
        {L"1 ? x = 2, x * 3", 6},
        {L"(1, 2,)", 2},
        {L"return 1, 2", 1},
        {L"1, return;", {}},
    });
}

// Dividing by zero gives no value instead of failing, and integer sums wrap. INT_MIN divided by -1
// has to be handled specially, since its true result does not fit an int. Lengths of different
// units meet in pixels: 1in + 1cm + 12pt is 96 + 37.8 + 16, cut to 149. A share rounds when
// multiplied, 4.5 to 5, but is cut when divided, 1.5 to 1. Two texts compare as text, so "10" is
// less than "9", but a number and a text compare as numbers.
TEST(script_language, computes_by_operand_type) {
    expect_results({
        {L"1 + \"ab\"", L"1ab"},
        {L"true + true", L"truetrue"},
        {L"1 + 2.5", 3.5},
        {L"7 / 2", 3},
        {L"7 % 0", {}},
        {L"7.0 / 0", {}},
        {L"2 ^ (0 - 1)", 0},
        {L"2147483647 + 1", INT_MIN},
        {L"(2147483647 + 1) / (0 - 1)", INT_MIN},
        {L"(2147483647 + 1) % (0 - 1)", 0},
        {L"10.0 ^ 40 | 0", INT_MAX},
        {L"50% + 20%", length(70, length_unit::percent)},
        {L"1in + 1cm + 12pt", length(149)},
        {L"2em - 1", length(19)},
        {L"100px * 0.5", length(50)},
        {L"10px / 3", length(3)},
        {L"10px % 3", length(1)},
        {L"- 5px", -5},
        {L"3%% * 1.5", length(5, length_unit::share)},
        {L"3%% / 2", length(1, length_unit::share)},
        {L"1 < null", {}},
        {L"1 == 1.0", true},
        {L"\"10\" < \"9\"", true},
        {L"2 < \"10\"", true},
        {L"1px == 1em", false},
        {L"!\"false\"", false},
        {L"!0px", true},
        {L"0px ? 1 # 2", 1},
        {L"cancel ? 1 # 2", 2},
    });
}

// `max` compares 1px with 2em by their pixels but returns the winner in its own unit. `limit`
// needs at least a lower bound; without one it gives no value.
TEST(script_language, has_built_in_functions) {
    expect_results({
        {L"min(3, 1, 2)", 1},
        {L"max(1px, 2em)", length(2000, length_unit::em)},
        {L"max()", {}},
        {L"limit(15, 0, 10)", 10},
        {L"limit(- 5, 0)", 0},
        {L"limit(5)", {}},
        {L"int(\"12\")", 12},
        {L"float()", 0.0},
        {L"length(\"10em\")", length(10000, length_unit::em)},
        {L"length(7)", length(7)},
        {L"\"abc\".toUpper()", L"ABC"},
        {L"s = \"abc\", s.length", 3},
        {L"silent()", value::make_null()},
    });
}

// A missing argument is an empty value. The recursive function is passed to itself because its
// variable is not yet known inside its own definition. Returning null from the block ends an
// enumeration, so the sum stops at 1 + 2. A script's own `echo` hides the object's, which stays
// reachable through `self`: 2 + 1 is 3.
TEST(script_language, calls_functions_and_objects) {
    expect_results({
        {L"self.a = 1, self:a = 2, o = self, o::a = 3, self.a + o:a * self::a", 7},
        {L"f = @(a, b) b, f(1)", {}},
        {L"f = @(g, n) n > 0 ? n + g(g, n - 1) # 0, f(f, 100)", 5050},
        {L"sum = 0, self -> @(n) sum = sum + n, sum", 6},
        {L"sum = 0, self -> @(n) (sum = sum + n, n == 2 ? return null), sum", 3},
        {L"echo = @(a) 1, self.echo(2) + echo(2)", 3},
    });
}

// A function uses the variables of the activation that created it, not copies and not those of its
// caller. In the case with h, the innermost call has n at 0 but calls the k made one level up, so
// the result is 1. In the one after it, two calls of k raise the n of f itself from 1 to 3.
TEST(script_language, reaches_the_variables_of_the_activation_that_defined_a_function) {
    expect_results({
        // Called from the function that defined it, from deeper down, and by itself.
        {L"a = 1, f = @(b) a + b, f(2)", 3},
        {L"f = @(a) (g = @() a, h = @(k) k(), h(g)), f(5)", 5},
        {L"f = @(a) (g = @() a * 10, h = @(k, a) k() + a, h(g, 1)), f(5)", 51},
        // A function calls itself by a variable that is known before its definition.
        {L"fact = null, fact = @(n) n <= 1 ? 1 # n * fact(n - 1), fact(5)", 120},
        {L"f = null, f = @(n, h) (k = @() n, n > 0 ? f(n - 1, k) # h()), f(3, null)", 1},
        {L"f = @(n) (k = @() n = n + 1, k(), k(), n), f(1)", 3},
        // A function that reaches nothing outside works wherever it goes.
        {L"f = @(a) @(b) b * 2, g = f(1), g(4)", 8},
        {L"f = @(a) self -> @(b) a = a + b, f(0)", true},
    });

    // Once the activation that defined a function has ended, its variables are gone.
    const std::pair<ustring, const char*> gone[] = {
        {L"f = @(a) @(b) a + b, g = f(1), g(2)", "run: unknown variable 'a'"},
        {L"f = @(a) @() a = 2, g = f(1), g()", "run: unknown variable 'a'"},
        {L"make = @(a) @() @() a, f = make(1), g = f(), g()", "run: unknown variable 'a'"},
        {L"make = @(x) @() @() @() (x = 5, 7), f = make(1), g = f(), h = g(), h()", "run: unknown variable 'x'"},
        {L"f = @(a) @() @() a, g = f(1), h = g(), h()", "run: unknown variable 'a'"},
        {L"f = @(a) (self.kept = @() a, 0), f(1), g = self.kept, g()", "run: unknown variable 'a'"},
        {L"g = self.forged, g()", "run: function 'g' not found"},
    };
    // Reading and writing must both fail here with an error instead of touching whatever has taken
    // the place of the ended activation.
    for (const auto& [source, message] : gone)
        EXPECT_EQ(error_of(source), message) << source;

    // Nor does a later run of the same script stand in for the one that made a function it kept.
    const handle<program> script = compile(L"self.kept ? (g = self.kept, g()) # (a = 7, self.kept = @() a, 0)");
    const auto object = make_handle<notebook>();
    // Set beforehand because reading an absent attribute is an error. False sends the first run
    // into the branch that stores the function, and the second then takes the one that calls it.
    object->set_attribute(L"kept", false);
    EXPECT_EQ(vm(*script, *object, *object).run(), 0);
    try {
        vm(*script, *object, *object).run();
        ADD_FAILURE() << "a kept function read the variables of another run";
    } catch (const runtime_error& error) {
        EXPECT_EQ(error.message, "unknown variable 'a'");
    }
}

// The first script would make about 2^99 calls, the second about 3^40, so the test ends at all
// only because the steps are limited.
TEST(script_language, bounds_the_steps_of_a_run) {
    // Each of these would take hours: calls that fan out, and enumerations within enumerations.
    const wchar_t* endless[] = {
        L"f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)), f(f, 99)",
        L"f = null, f = @(n) n ? (self -> @(i) f(n - 1)), f(40)",
    };
    for (const wchar_t* source : endless)
        EXPECT_EQ(error_of(source), "run: script takes too many steps") << ustring(source);

    // Few instructions, each over a text of four million characters: joined, compared, changed in case, read as a
    // number or a length.
    for (const wchar_t* operation : {L"s + \"y\"", L"s < s", L"s.toLower()", L"int(s)"}) {
        // `s` is doubled 22 times to 4,194,304 characters, and the operation then runs 2^14 - 1
        // times. Counting instructions alone would let this through, so the length of the text has
        // to count as well.
        const ustring source = L"s = \"1\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 22), "
                               L"f = @(g, n) n ? (" +
                               ustring(operation) + L", g(g, n - 1), g(g, n - 1)) # 1, f(f, 14)";
        EXPECT_EQ(error_of(source), "run: script takes too many steps") << ustring(operation);
    }

    // The bound is the run's, and what a run does short of it is not refused.
    EXPECT_EQ(run(L"f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)) # 1, f(f, 16)"), 1);
    // Twelve doublings make 4096 characters, which are joined, changed in case and compared 1023
    // times, all within the limit.
    EXPECT_EQ(run(L"s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 12), "
                  L"f = @(g, n) n ? (t = s + s.toUpper(), t < s, g(g, n - 1), g(g, n - 1)) # 1, f(f, 10)"),
              1);
}

TEST(script_language, counts_text_by_its_length) {
    // Each of these reads or makes 64,000 characters more than it does with a text of one: a step for each 64.
    const auto steps_of = [](const ustring& text, wrange operation) {
        const auto object = make_handle<notebook>();
        object->set_attribute(L"s", text);
        // Steps are counted for the pass, so it has to be open during the run and still open when
        // the count is read.
        const script_pass pass;
        vm(*compile(L"s = self.s, " + ustring(operation)), *object, *object).run();
        return script_pass::steps_taken();
    };
    const ustring long_text(64'000, '7');
    for (const wchar_t* operation :
         {L"int(s)", L"float(s)", L"length(s)", L"min(s, 1)", L"limit(1, s)", L"s.toUpper()", L"s < \"1\"",
          L"s == \"1\"", L"s - 1", L"s * 2.5", L"s | 1", L"- s", L"self.t = s", L"self.s", L"echo(s)"}) {
        // Subtracting the run with a one-character text removes the fixed cost of the script. What
        // remains is the cost of the length: 64,000 / 64 is 1000 steps.
        EXPECT_GE(steps_of(long_text, operation) - steps_of(L"7", operation), 1000) << ustring(operation);
    }
}

TEST(script_language, bounds_the_steps_of_a_pass) {
    const handle<program> script = compile(L"f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)) # 1, f(f, 16)");
    const auto object = make_handle<notebook>();
    const auto run_once = [&] { return vm(*script, *object, *object).run(); };
    std::int64_t steps = 0;
    {
        const script_pass pass;
        EXPECT_EQ(run_once(), 1);
        steps = script_pass::steps_taken();
    }
    ASSERT_GT(steps, 0);
    ASSERT_LT(steps, max_run_steps);

    // Runs within one pass share its budget, and past it each fails; a run outside any pass, and a nested message
    // loop, have budgets of their own.
    const script_pass pass;
    // The division rounds down, so this many runs fit for certain, and the remainder is smaller
    // than one more run.
    const std::int64_t allowed = max_pass_steps / steps;
    for (std::int64_t run = 0; run < allowed; ++run)
        EXPECT_EQ(run_once(), 1);
    for (int run = 0; run < 3; ++run)
        EXPECT_THROW(run_once(), runtime_error);
    // The three failed runs must stop almost at once and not each spend a run's worth of steps;
    // 1000 is the leeway for all of them.
    EXPECT_LE(script_pass::steps_taken(), max_pass_steps + 1000);
    {
        const suspended_pass loop;
        EXPECT_EQ(run_once(), 1);
        // The run just made was outside any pass, so it leaves no count here.
        EXPECT_EQ(script_pass::steps_taken(), 0);
    }
    // With `loop` gone the outer pass applies again, and its budget is still used up.
    EXPECT_THROW(run_once(), runtime_error);
}

TEST(script_language, bounds_the_memory_that_a_run_holds) {
    // A text of a million characters, two megabytes; each level of a recursion keeps a copy of its own.
    const wchar_t* const text = L"s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 20), ";
    // `t` is a variable of each call, so a hundred nested calls would keep a hundred copies of two
    // megabytes alive together.
    EXPECT_EQ(error_of(ustring(text) + L"f = @(g, n) n ? (t = s + \"y\", g(g, n - 1)) # 1, f(f, 100)"),
              "run: script holds too much memory");
    // Reading `t` after the nested call means that it is still needed while the deeper calls run.
    EXPECT_EQ(error_of(ustring(text) + L"f = @(g, n) n ? (t = s + \"y\", g(g, n - 1), t) # 1, f(f, 100)"),
              "run: script holds too much memory");
    // What a run makes and lets go of again does not count: here each copy replaces the last.
    EXPECT_EQ(run(ustring(text) + L"t = 0, f = @(g, n) n ? (t = s + \"y\", g(g, n - 1)) # 1, f(f, 100), t.length"),
              (1 << 20) + 1);
    // The joined text is never stored, so it can be dropped before the next call begins.
    EXPECT_EQ(run(ustring(text) + L"f = @(g, n) n ? (s + \"y\", g(g, n - 1)) # 1, f(f, 100)"), 1);
}

// Compares whole programs byte by byte, so a change to the numbering of instructions or to the
// size of their operands shows up here.
TEST(script_language, compiles_to_the_stated_instructions) {
    const auto code_of = [](wrange source) {
        const handle<program> compiled = compile(source);
        return std::vector<int>(compiled->bytecode.begin(), compiled->bytecode.end());
    };
    EXPECT_EQ(code_of(L""), (std::vector<int>{39, 0, 0, 0, 0, 26}));
    EXPECT_EQ(code_of(L"@(a, b) a"), (std::vector<int>{39, 0,  0, 0, 0, 30, 21, 0,  0,  0, 39, 2, 0, 0,
                                                       0,  23, 0, 0, 0, 0,  26, 40, 10, 0, 0,  0, 26}));
}

TEST(script_language, passes_over_bytes_that_are_no_instruction) {
    const handle<program> compiled = compile(L"x = 1, x + 1");
    // The odd bytes go between instructions, after the first with its operand and before the final
    // one. Inside an operand they would change its value instead of being passed over.
    compiled->bytecode.insert(1 + operand_size, 200);
    compiled->bytecode.insert(compiled->bytecode.size() - 1, 43);
    const auto object = make_handle<notebook>();
    EXPECT_EQ(vm(*compiled, *object, *object).run(), 2);

    // Cuts the program off within the operand of its first instruction. The machine must stop
    // there with an empty value and not read past the end.
    compiled->bytecode.truncate(3);
    EXPECT_EQ(vm(*compiled, *object, *object).run(), value());
}

TEST(script_language, stops_after_its_semicolon) {
    const wchar_t* end = nullptr;
    // The semicolon inside the quotes does not end the script. `end` points into the source just
    // behind the one that does, where the caller can go on reading.
    compile(L"a = \";\", b = a; color: red", &end);
    EXPECT_STREQ(end, L" color: red");
}

ustring repeated(wrange part) {
    ustring text;
    for (int i = 0; i < 100'000; ++i)
        text += part;
    return text;
}

// Right-grouping operators nest once per repetition, just as brackets do, so a chain of 100,000
// has to be refused before the parser's recursion exhausts the stack. Assignments do not chain: `a
// = b = 1` fails even when `b` is known. In the last case the text doubles with each call, so the
// limit on its length is reached before the one on nesting.
TEST(script_language, reports_errors) {
    const std::pair<ustring, const char*> cases[] = {
        {L"x + 1", "parse: unknown variable 'x'"},
        {L"a = b = 1", "parse: unknown variable 'b'"},
        {L"b = 0, a = b = 1", "parse: is not an l-value"},
        {L"~", "parse: unknown character with code 0x7e"},
        {L"min(1 < 2)", "parse: unexpected token '<'"},
        {L"min(1,)", "parse: unexpected token ')'"},
        {L"(1", "parse: unexpected token '<eof>'"},
        {L"@(1) 2", "parse: got 'number' but required ')'"},
        {ustring(100'000, '('), "parse: script is too complex"},
        {repeated(L"2 ^ ") + L"2", "parse: script is too complex"},
        {repeated(L"1 / ") + L"1", "parse: script is too complex"},
        {repeated(L"1 % ") + L"1", "parse: script is too complex"},
        {repeated(L"0 ? 1 # ") + L"2", "parse: script is too complex"},
        {repeated(L"@(a) ") + L"1", "parse: script is too complex"},
        {repeated(L"$(a<") + L"1", "parse: script is too complex"},
        {L"\"a\" - \"b\"", "run: is not a number"},
        {L"2%% + 1px", "run: bad length unit value"},
        {L"\"a\".b = 1", "run: attribute 'b' not found or is read only"},
        {L"self:b", "run: state flag 'b' not found"},
        {L"@c", "run: constant 'c' not found"},
        {L"\"a\" -> @() 1", "run: left side is not enumerable"},
        {L"f = self.forged, self -> f", "run: is not a function"},
        {L"f = self.forged, f()", "run: function 'f' not found"},
        {L"f = @(g) g(g), f(f)", "run: calls are nested too deeply"},
        {L"self.f = @() (g = self.f, self -> g), h = self.f, h()", "run: calls are nested too deeply"},
        {L"s = \"a\", f = @(g) (s = s + s, g(g)), f(f)", "run: string is too long"},
    };
    // Some sources run to hundreds of thousands of characters, so a failure shows just the first
    // 60.
    for (const auto& [source, message] : cases)
        EXPECT_EQ(error_of(source), message) << source.substr(0, std::min(source.length(), 60));
}

} // namespace
} // namespace tool::eval
