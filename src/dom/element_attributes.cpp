// Changing an element's attributes and its run-time style.

#include "css/cascade/style_sheet.h"
#include "css/parse/declarations.h"
#include "css/properties/properties.h"
#include "dom/child_walks.h"
#include "view/origin.h"
#include "view/view.h"

namespace dom {
namespace {

element_state state_named_by(html::attr atom) {
    switch (atom) {
    case html::attr::disabled: return element_state::disabled;
    case html::attr::readonly: return element_state::read_only;
    default: return element_state::none;
    }
}

/// The restyle that a change of one attribute asks for. What it then moves may come under a mouse that stays where it
/// is: where rules of a text of another origin than the document's that move boxes match otherwise for the change (a
/// served sheet that a local page links, the STYLE of a served include), that came by their text, which is answered
/// for it then as well as for whoever changed the attribute (`view::view::note_rule_movers`). A document without such
/// rules keeps no copy of the value from before.
class attribute_restyle {
public:
    attribute_restyle(element& changed, html::attr atom)
        : changed_(changed), atom_(atom), document_(changed.document()),
          watches_movers_(document_ && document_->style_sheet().has_foreign_movers()) {
        if (watches_movers_) {
            if (const tool::ustring* text = changed.attributes.find(atom))
                before_ = *text;
        }
    }

    /// Asks the element's document as it is after the change: what the element did for it may have moved the element
    /// to another document, or let the one before go; the rules of the one before are then not asked.
    void run() const {
        view::document* const document = changed_.document();
        view::view* view = changed_.view();
        if (!document || !view)
            return;
        const auto effect = document->attribute_affects_style(atom_);
        if (effect == view::attribute_effect::none)
            return;
        view->updates.request(*view, &changed_, effect == view::attribute_effect::relayout);
        if (watches_movers_ && document == document_) {
            std::vector<tool::string> sources;
            document_->style_sheet().add_foreign_movers(changed_, atom_, before_ ? &*before_ : nullptr, sources);
            if (!sources.empty())
                view->note_rule_movers(*document_, sources);
        }
    }

private:
    element& changed_;
    const html::attr atom_;
    view::document* const document_;
    const bool watches_movers_;
    std::optional<tool::ustring> before_;
};

/// Runs `change(document, run-time style)` and queues the element, if it is in a document.
template <typename Change>
void change_inline_style(element& changed, Change change) {
    view::document* document = changed.document();
    if (!document)
        return;

    const auto self = keep_alive(changed);
    const tool::handle<style> declared = &changed.ensure_inline_style();
    const bool affected_layout = declared->affects_layout();
    change(*document, *declared);
    changed.request_update(affected_layout || declared->affects_layout());
    changed.forget_style();
}

} // namespace

css::direction element::direction_attribute() const {
    const tool::ustring* text = attributes.find(html::attr::dir);
    if (text && tool::equals_ignore_case(text->view(), "rtl"))
        return css::direction::rtl;
    if (text && tool::equals_ignore_case(text->view(), "ltr"))
        return css::direction::ltr;
    return css::direction::unset;
}

bool element::set_attribute(html::attr atom, tool::ustring text) {
    note_writer(atom);
    const attribute_restyle restyle(*this, atom);
    attributes.set(atom, text);
    if (is_access_key(atom))
        list_access_keys();
    const bool reacted = on_attribute_set(atom, text);
    restyle.run();
    return reacted;
}

bool element::remove_attribute(html::attr atom) {
    note_writer(atom);
    const attribute_restyle restyle(*this, atom);
    attributes.remove(atom);
    const bool reacted = on_attribute_removed(atom);
    restyle.run();
    return reacted;
}

void element::clear_attributes() {
    for (int i = 0; i < attributes.size(); ++i)
        note_writer(attributes[i].atom);
    attributes.clear();
}

void element::set_attributes(const attribute_list& list) {
    content_changed();
    attribute_list incoming = list;
    while (!attributes.empty())
        on_attribute_removed(attributes.remove_at(attributes.size() - 1).atom);
    attributes = std::move(incoming);
    list_access_keys();
    for (int i = attributes.size() - 1; i >= 0; --i)
        on_attribute_set(attributes[i].atom, attributes[i].text);
}

bool element::on_attribute_set(html::attr atom, const tool::ustring&) {
    state |= state_named_by(atom);
    return any(state_named_by(atom));
}

bool element::on_attribute_removed(html::attr atom) {
    state &= ~state_named_by(atom);
    return any(state_named_by(atom));
}

style& element::ensure_inline_style() {
    if (!inline_style())
        set_inline_style(tool::make_handle<dom::style>());
    return *own_extras().inline_style;
}

void element::set_style_text(std::string_view name, std::wstring_view value_text, std::string_view declared_by) {
    change_inline_style(*this, [&](view::document& document, dom::style& declared) {
        css::parse_inline_style(document, declared, name, value_text, view::foreign_source(document, declared_by));
    });
}

void element::set_style_property(std::string_view name, const tool::value& value, std::string_view declared_by) {
    change_inline_style(*this, [&](view::document& document, dom::style& declared) {
        css::apply_declaration(document, document.location.text, declared, name, {&value, 1},
                               view::foreign_source(document, declared_by));
    });
}

void element::clear_style_property(std::string_view name) {
    if (inline_style()) {
        change_inline_style(
            *this, [&](view::document&, dom::style& declared) { css::reset_declared_property(declared, name); });
    }
}

} // namespace dom
