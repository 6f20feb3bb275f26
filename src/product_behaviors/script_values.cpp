#include "product_behaviors/script_values.h"

#include "tool/format.h"

#include <cstdarg>
#include <vector>

namespace product {

tool::value call_script_method(const element& target, const char* name, std::initializer_list<tool::value> arguments) {
    if (!target)
        return {};
    std::vector<tool::value> passed;
    for (const tool::value& argument : arguments) {
        if (argument.is_undefined())
            break;
        passed.push_back(argument);
    }
    api::script_method_params call;
    call.kind = api::method_id::script_call;
    call.name = name;
    call.argument_count = static_cast<std::uint32_t>(passed.size());
    call.arguments = passed.data();
    target.call_method(call);
    return call.result;
}

std::wstring value_to_wide(const tool::value& value, api::value_text_mode mode) {
    const wchar_t* characters = nullptr;
    unsigned length = 0;
    if (value.is_string() && mode == api::value_text_mode::plain) {
        api::value_get_string(&value, &characters, &length);
        return {characters ? characters : L"", length};
    }
    tool::value copy = value;
    api::value_to_string(&copy, mode);
    api::value_get_string(&copy, &characters, &length);
    return {characters ? characters : L"", length};
}

element create_element(const char* tag, const wchar_t* text) {
    element_handle made = nullptr;
    api::element_create(tag, text, &made);
    return element::adopt(made);
}

std::wstring format_wide(const wchar_t* format, ...) {
    std::va_list arguments, measuring;
    va_start(arguments, format);
    va_copy(measuring, arguments);
    const std::size_t length = tool::format_wide(nullptr, 0, format, measuring);
    va_end(measuring);
    std::wstring text(length, L'\0');
    tool::format_wide(text.data(), length + 1, format, arguments);
    va_end(arguments);
    return text;
}

} // namespace product
