#pragma once

#include "richtext/document/text/text_block.h"
#include "richtext/editing/edit_action.h"

namespace richtext {

/// One reversible change of the tree. It finds its elements by node path.
class format_step {
public:
    virtual ~format_step() = default;

    virtual void apply(const document& whole) = 0;
    virtual void revert(const document& whole) = 0;
};

/// Rearranges and retags blocks, and remembers the steps. The blocks stay the same objects, so the selection in them
/// holds, and the history keeps no copy of their text.
class block_format_action final : public edit_action {
public:
    explicit block_format_action(const editor& target) : edit_action(target, L"change char style") {}

    /// Anything but a text block is left as it is. Without `attributes` the block keeps its own.
    void retag(element& block, tag id, const dom::attribute_list* attributes = nullptr);
    /// Puts a detached container, which is still empty, into the document.
    element& add_container(tool::handle<element> container, element& parent, int index);
    /// The containers that this leaves empty go. `parent` is not the block's present one.
    void move(element& block, element& parent, int index, tag id);
    void append(element& block, element& parent, tag id) { move(block, parent, parent.child_count(), id); }
    /// Moves the children after `last` into a copy of their container that follows it.
    void split_after(element& last);

    /// Lays out and repaints. A selection that has lost an end with its container gives way to a caret nearby.
    void show_result(editor& target) const;

    void undo(editor& target) override;
    void redo(editor& target) override;

private:
    void run(std::unique_ptr<format_step> step, const document& whole);

    std::vector<std::unique_ptr<format_step>> steps_;
};

} // namespace richtext
