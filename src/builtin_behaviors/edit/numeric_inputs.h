#pragma once

#include "builtin_behaviors/edit/locale_format.h"
#include "builtin_behaviors/edit/spin_edit.h"

namespace behavior {

/// An input for an integer. It is "invalid" after a change that leaves it outside its limits.
class number final : public spin_edit {
public:
    std::string_view name() const override { return "number"; }
    behavior::control_type control_type() const override { return control_type::number; }

    void on_detached(view::view& view, dom::element& element) override { remove_buttons(view, element); }
    bool set_text_value(dom::element&, std::wstring_view) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool get_value(dom::element&, tool::value&) override;

private:
    bool accept_char(dom::element&, wchar_t unit) override;
    void notify_changed(view::view&, dom::element&, change_reason) override;
    amount read_number(std::wstring_view text) const override;
    double number_of(const tool::value& value) const override;
    tool::value make_value(double number) const override;
};

/// An edit that shows its text as typed only while it has the focus, and otherwise as its "-format" setting or the
/// user's locale writes it. It is "invalid" when the text is no number that it takes, and "negative" below zero.
template <typename Edit, amount_kind Kind>
class formatted_edit : public Edit {
public:
    void on_attached(view::view&, dom::element&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool set_text_value(dom::element&, std::wstring_view) override;

protected:
    std::wstring_view display_text(dom::element&) override;
    void notify_changed(view::view&, dom::element&, change_reason) override;
    virtual bool takes_value(dom::element&) { return true; }

private:
    void format(dom::element& element);

    std::wstring formatted_text_;
};

extern template class formatted_edit<spin_edit, amount_kind::number>;
extern template class formatted_edit<edit, amount_kind::currency>;

class decimal final : public formatted_edit<spin_edit, amount_kind::number> {
public:
    std::string_view name() const override { return "decimal"; }
    behavior::control_type control_type() const override { return control_type::decimal; }

    bool get_value(dom::element&, tool::value&) override;

private:
    bool takes_value(dom::element& element) override { return is_in_range(element); }
    amount read_number(std::wstring_view text) const override;
    double number_of(const tool::value& value) const override;
    tool::value make_value(double number) const override;
};

/// Its value is the text that it shows.
class currency final : public formatted_edit<edit, amount_kind::currency> {
public:
    std::string_view name() const override { return "currency"; }
    behavior::control_type control_type() const override { return control_type::currency; }
};

} // namespace behavior
