#pragma once

#include "test_editor.h"

#include <functional>
#include <string>

namespace test {

/// A page with a heading, lists, a rule, a table, preformatted text and a field set, for random edits to start from.
extern const char* const random_edit_page;

/// Edits a document as a careless user would: moves, types, formats, pastes, edits tables, undoes and redoes. Each
/// choice is a number from `choose`, so that a seeded generator or the bytes of an input replay the same edits.
class random_user {
public:
    random_user(test_editor& subject, std::function<unsigned()> choose)
        : subject_(subject), choose_(std::move(choose)) {}

    void act();

private:
    void edit_table();

    int below(int limit) { return static_cast<int>(choose_() % unsigned(limit)); }
    int content_height() const;
    template <class T>
    T one_of(std::initializer_list<T> choices) {
        return choices.begin()[below(static_cast<int>(choices.size()))];
    }

    test_editor& subject_;
    std::function<unsigned()> choose_;
    tool::string copied_;
};

/// What is wrong with the document or its selection after an edit: empty when all is sound. Rows stand in tables,
/// cells in rows, no container but a rule is empty, and the selection is placed on attached ends.
std::string unsound_edit(test_editor& subject);

} // namespace test
