// The element functions that search the tree.

#include "api/element.h"

#include "api/guards.h"
#include "view/element_search.h"

namespace api {
namespace {

/// The test of `element_select_by_attribute`.
class attribute_filter {
public:
    // The tags, separated by commas, are turned into ids once and not for each element. Of the
    // name and the value only the pointers are kept, so both must outlive the filter.
    attribute_filter(const char* tags, const char* name, const wchar_t* value) : name_(name), value_(value) {
        for (const tool::string& tag : tool::string(tags).split(','))
            tags_.push(html::tag_id(tag));
        // A name such as `href` is resolved to its atom here. One such as `data-*` leaves `atom_`
        // empty, and `accepts` then compares the names of the attributes one by one.
        if (name && !std::strpbrk(name, "?*[]"))
            atom_ = html::attribute_atom(name);
    }

    bool accepts(const dom::element& element) const {
        // Each part left out widens the test: without tags every tag passes, without a name the
        // attributes do not matter, and without a value the attribute only has to be there.
        if (!tags_.empty() && !tags_.contains(element.tag))
            return false;
        if (!name_)
            return true;
        if (atom_)
            return value_ ? element.attributes.get(*atom_).matches(value_) : element.attributes.contains(*atom_);
        // Name and value have to match on the same attribute; a name matched by one and a value
        // matched by another do not add up.
        return std::ranges::any_of(element.attributes, [&](const dom::attribute_pair& attribute) {
            return tool::string(html::attribute_name(attribute.atom)).matches(name_) &&
                   (!value_ || attribute.text.matches(value_));
        });
    }

private:
    tool::array<html::tag> tags_;
    const char* name_;
    std::optional<html::attr> atom_; ///< Of a name that is no pattern.
    const wchar_t* value_;
};

/// How many of `start` and its ancestors the caller reaches before the first that it does not: a climb ends there, as
/// at the root.
int reachable_levels(dom::element& start) {
    // `start` itself is level 1, so with two ancestors in the same document the answer is 3. If
    // its parent is a frame's document whose own parent is out of reach, the answer is 2: the
    // document counts, what holds it does not.
    int levels = 1;
    for (const dom::element* step = &start; step->parent; step = step->parent, ++levels) {
        if (step->is_document() && !may_reach(*step->parent))
            break;
    }
    return levels;
}

} // namespace

result element_select(element_handle root, const char* selector, element_callback callback, void* parameter) {
    if (!callback)
        return invalid_parameter;
    // The documents of frames are left out, so every match lies in the document of `root`, which the caller reaches.
    return with_element(root, [&] {
        view::visit_matches(*root, tool::ustring::from_ansi(selector),
                            [&](dom::element& match) { return callback(&match, parameter); });
    });
}

namespace {

result offer_listed(element_handle root, dom::element_list (*listed)(dom::element&), element_callback callback,
                    void* parameter) {
    if (!callback)
        return invalid_parameter;
    return with_element(root, [&] {
        // The callback is host code and may let go of `root`, so a handle keeps it for the whole
        // loop.
        const tool::handle<dom::element> held = root;
        // The list is complete before the first callback and holds its elements: one that a
        // callback removes from the tree is still offered, one that it adds is not.
        for (const tool::handle<dom::element>& found : listed(*root)) {
            if (callback(found.get(), parameter))
                break;
        }
    });
}

} // namespace

result element_select_access_keys(element_handle root, element_callback callback, void* parameter) {
    return offer_listed(root, &dom::element::with_access_keys_below, callback, parameter);
}

result element_select_holding_inputs(element_handle root, const char* selector, element_callback callback,
                                     void* parameter) {
    if (!callback)
        return invalid_parameter;
    return with_element(root, [&] {
        const tool::handle<dom::element> held = root;
        dom::element_list matches;
        // The matches are only gathered here, and false lets the walk go on to the next, so no
        // host code runs before the list is complete.
        view::visit_matches(*root, tool::ustring::from_ansi(selector), [&](dom::element& match) {
            matches.push(&match);
            return false;
        });
        for (const tool::handle<dom::element>& found : dom::element::holding_inputs_below(*root, matches)) {
            if (callback(found.get(), parameter))
                break;
        }
    });
}

result element_select_frames(element_handle root, element_callback callback, void* parameter) {
    return offer_listed(root, &dom::element::frames_below, callback, parameter);
}

result element_select_by_attribute(element_handle root, const char* tags, const char* name, const wchar_t* value,
                                   element_callback callback, void* parameter) {
    if (!callback)
        return invalid_parameter;
    return with_element(root, [&] {
        const attribute_filter filter(tags, name, value);
        // The second function names the children to pass over: documents that the caller does not
        // reach. Documents of frames within its reach are searched, unlike in `element_select`.
        root->visit([&](dom::element& element) { return filter.accepts(element) && callback(&element, parameter); },
                    [](dom::element& child) { return child.is_document() && !may_reach(child); });
    });
}

result element_select_parent(element_handle element, const char* selector, std::uint32_t depth, element_handle* out) {
    return with_element(element, [&] {
        if (!out || !selector)
            return invalid_parameter;
        const int reached = reachable_levels(*element);
        // A depth of 0 sets no limit beyond the caller's reach. A depth of 5 with 3 reachable
        // levels is cut to 3.
        const int levels = depth == 0 ? reached : static_cast<int>(std::min<std::uint32_t>(depth, reached));
        *out = view::find_ancestor(element, tool::ustring::from_ansi(selector), levels);
        return ok;
    });
}

} // namespace api
