#pragma once

#include <cstdint>

namespace tool::eval {

// What scripts may spend. A step is an instruction, an element that a search or a set visits, a comparison of a sort,
// or `characters_per_step` characters of text that an operation reads or makes. A run that goes past a bound ends
// with a `runtime_error`, as does every later run of a pass that has spent its own.

/// Of one run, with the runs that it starts.
inline constexpr std::int64_t max_run_steps = 5'000'000;
/// Of the runs for one document in one pass.
inline constexpr std::int64_t max_document_steps = 10'000'000;
/// Of all the runs that one pass of the thread starts, but those for the document of a window itself, which spends
/// only its own budget: the documents of its frames and the runs for no document share this one. A pass thus takes
/// some four seconds at most, however many documents a window shows.
inline constexpr std::int64_t max_pass_steps = 20'000'000;
/// What the texts and the variables of one run, with the runs that it starts, may hold at once.
inline constexpr std::int64_t max_run_bytes = std::int64_t{64} << 20;
/// What scripts may have stored into the elements of the documents of one view together (attributes, style
/// declarations, values and the content that methods give) and those elements still hold: the view's own document,
/// those of its frames and what its includes brought in, and the documents that its frames keep for going back. A
/// document that no view shows has the same bound to itself. With a run's `max_run_bytes`, the scripts of a view thus
/// hold some 350 MB at most.
inline constexpr std::int64_t max_stored_bytes = std::int64_t{256} << 20;
/// Of one text that a script makes.
inline constexpr int max_text_length = 1 << 24;

inline constexpr int characters_per_step = 64;
/// Of one tick of a view's animations: once its steps, and the styles that they have made stale, have taken this
/// much, the elements left wait for the next tick, so that some tenths of a second at most pass between the messages
/// of input and timers, however many elements animate. The update after the steps counts in it too; one that takes
/// the tick past it is made up for by a rest before the next tick.
inline constexpr std::int64_t max_tick_steps = 2'000'000;
/// Of a start or a step of an animation, and of each part of a transition that a step moves, besides what its scripts
/// take.
inline constexpr int animation_step_steps = 256;
/// Of each style that a step makes an element resolve or leaves stale, and of each that the tick's update resolves
/// after it: the cascade, the comparison with the style before and the repaint cost some ten microseconds an element.
inline constexpr int restyle_steps = 256;
/// Of each element that the tick's update lays out, and of each child that such a layout places.
inline constexpr int layout_steps = 64;
/// The runs of text that a text block's layout places for the cost of one element laid out: building, breaking into
/// lines and later freeing a run costs some eight steps, so that a text of a million words is charged as what it
/// costs, not as one element.
inline constexpr int runs_per_laid_out_box = 8;

/// Of a change that a script makes to an object (an attribute, a style, a state or the value of an element), and of a
/// call of an object's method (an element's, a set's for each of its elements, the window's): such work costs up to
/// some twenty microseconds, where an instruction costs a few tens of nanoseconds.
inline constexpr int object_operation_steps = 256;
/// Of starting an element's timer, which asks the window system for one: some sixty microseconds, so that a pass that
/// starts thousands of timers ends within its budget's time as one of instructions does.
inline constexpr int timer_start_steps = 2'048;

/// Of a tick of an element's timer, besides what its scripts take: its message, the run's set-up and the update
/// after it cost some microseconds even where the script does nothing.
inline constexpr int timer_tick_steps = 256;

/// One piece of work of the thread: a message, a style pass, a load. Passes within each other are one pass, whose
/// script runs share one budget; a run that starts with none open is a pass of its own.
class [[nodiscard]] script_pass {
public:
    script_pass() noexcept;
    ~script_pass();
    script_pass(const script_pass&) = delete;
    script_pass& operator=(const script_pass&) = delete;

    /// The steps that the open pass has taken; 0 with none open.
    static std::int64_t steps_taken() noexcept;

private:
    std::int64_t steps_ = 0;
    std::int64_t shared_steps_ = 0;
    std::uint64_t serial_ = 0;
    bool owner_ = false;
    friend bool take_pass_steps(std::int64_t count) noexcept;
};

/// What the runs for one document have spent of the pass that is open; what earlier passes spent does not count.
class script_account {
private:
    std::uint64_t pass_ = 0;
    std::int64_t steps_ = 0;
    friend bool take_pass_steps(std::int64_t count) noexcept;
};

/// Counts the steps that the thread's runs take meanwhile into the account of their document, as well as into the
/// pass. With `shares_pass` false they count into that account alone: the document of a window.
class [[nodiscard]] charged_account {
public:
    charged_account(script_account& account, bool shares_pass) noexcept;
    ~charged_account();
    charged_account(const charged_account&) = delete;
    charged_account& operator=(const charged_account&) = delete;

private:
    script_account& account_;
    bool shares_pass_;
    charged_account* outer_;
    friend bool take_pass_steps(std::int64_t count) noexcept;
};

/// While a nested message loop runs, each of its messages is a pass of its own; the outer pass then goes on. With
/// `suspends` false it leaves the open pass as it is.
class [[nodiscard]] suspended_pass {
public:
    explicit suspended_pass(bool suspends = true) noexcept;
    ~suspended_pass();
    suspended_pass(const suspended_pass&) = delete;
    suspended_pass& operator=(const suspended_pass&) = delete;

private:
    script_pass* outer_;
    charged_account* outer_account_;
    bool suspends_;
};

/// The pass of one message. What only a message loop delivers (a timer's tick, a paint) is a pass of its own even
/// where another is open: a loop that the host runs within that pass (a message box) delivers it, and the work of the
/// page meanwhile owes nothing to what the outer pass has spent.
class [[nodiscard]] message_pass {
public:
    explicit message_pass(bool of_its_own) noexcept : outer_(of_its_own) {}

private:
    suspended_pass outer_;
    script_pass pass_;
};

/// Counts steps against the open pass and the charged account: false once either has spent its budget. True with no
/// pass open.
bool take_pass_steps(std::int64_t count) noexcept;

} // namespace tool::eval
