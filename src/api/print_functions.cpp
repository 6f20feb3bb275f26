// The print table. Hosts call its entries directly, so no exception leaves one.

#include "api/function_tables.h"

#include "api/print_view.h"

namespace api {
namespace {

using pelorid::PrintHandle;
using pelorid::PrintResult;
using table = pelorid::PrintFunctions::Self;

/// Runs `body(view)` with the print view held.
template <typename Body>
PrintResult with_print_view(PrintHandle object, Body body) noexcept {
    const tool::handle<print_view> view = print_view::from_handle(object);
    if (!view)
        return PrintResult::invalid_object;
    try {
        return body(*view);
    } catch (...) {
        return PrintResult::no_document;
    }
}

/// Stores what `measure(view, body)` answers.
template <typename Measure>
PrintResult measure_body(PrintHandle object, int* out, Measure measure) {
    return with_print_view(object, [&](print_view& view) {
        if (!out)
            return PrintResult::invalid_parameter;
        dom::element* const body = view.root_element() ? view.root_element()->body() : nullptr;
        if (!body)
            return PrintResult::no_document;
        *out = measure(view, *body);
        return PrintResult::ok;
    });
}

PrintResult print_create(table, PrintHandle* out) try {
    if (!out)
        return PrintResult::invalid_parameter;
    const auto view = tool::make_handle<print_view>();
    view->add_ref();
    *out = view->handle();
    return PrintResult::ok;
} catch (...) {
    return PrintResult::invalid_object;
}

PrintResult print_destroy(table, PrintHandle object) {
    return with_print_view(object, [](print_view& view) {
        view.host = nullptr;
        view.close();
        view.release();
        return PrintResult::ok;
    });
}

PrintResult print_load_html(table, PrintHandle object, const char* base_url, const BYTE* bytes, UINT size) {
    return with_print_view(object, [&](print_view& view) {
        return view.load_buffer({bytes, bytes ? size : 0}, tool::string(base_url)) ? PrintResult::ok
                                                                                   : PrintResult::load_failed;
    });
}

PrintResult print_load_url(table, PrintHandle object, const char* url) {
    return with_print_view(object, [&](print_view& view) {
        return view.load_address(tool::string(url)) ? PrintResult::ok : PrintResult::url_failed;
    });
}

PrintResult print_get_document_width(table, PrintHandle object, int* out) {
    return measure_body(object, out,
                        [](print_view& view, dom::element& body) { return body.declared_min_width(view); });
}

PrintResult print_get_document_height(table, PrintHandle object, int* out) {
    return measure_body(object, out, [](print_view&, dom::element& body) { return body.height(); });
}

PrintResult print_paginate(table, PrintHandle object, HDC dc, int content_width, int page_width, int page_height,
                           int* page_count) {
    return with_print_view(object, [&](print_view& view) {
        if (!page_count)
            return PrintResult::invalid_parameter;
        if (!view.root_element())
            return PrintResult::no_document;
        if (!dc || std::min({content_width, page_width, page_height}) <= 0)
            return PrintResult::invalid_parameter;
        view.paginate(dc, content_width, {page_width, page_height});
        *page_count = static_cast<int>(view.pages.size());
        return PrintResult::ok;
    });
}

PrintResult print_render_page(table, PrintHandle object, HDC dc, int x, int y, int page) {
    return with_print_view(object, [&](print_view& view) {
        if (!view.root_element())
            return PrintResult::no_document;
        if (!dc || page < 0 || page >= std::ssize(view.pages))
            return PrintResult::invalid_parameter;
        view.render_page(dc, {x, y}, page);
        return PrintResult::ok;
    });
}

PrintResult print_set_data(table, PrintHandle object, const char*, const BYTE* bytes, UINT size) {
    return with_print_view(object, [&](print_view& view) {
        view.pending_data = tool::byte_array(bytes, bytes ? bytes + size : bytes);
        return PrintResult::ok;
    });
}

PrintResult print_set_option(table, PrintHandle object, UINT option, UINT_PTR value) {
    return with_print_view(object, [&](print_view& view) {
        if (option != pelorid::print_option_host)
            return PrintResult::invalid_parameter;
        view.host = reinterpret_cast<print_host*>(value);
        return PrintResult::ok;
    });
}

} // namespace

const pelorid::PrintFunctions* print_functions() {
    static constexpr pelorid::PrintFunctions functions{
        .create = print_create,
        .destroy = print_destroy,
        .load_html = print_load_html,
        .load_url = print_load_url,
        .get_document_width = print_get_document_width,
        .get_document_height = print_get_document_height,
        .paginate = print_paginate,
        .render_page = print_render_page,
        .set_data = print_set_data,
        .set_option = print_set_option,
    };
    return &functions;
}

} // namespace api
