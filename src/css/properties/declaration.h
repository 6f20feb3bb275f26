#pragma once

#include <string_view>

#include "css/values/terms.h"
#include "dom/style.h"
#include "view/document.h"

namespace css {

/// The value of one declaration, with what is needed to load the images and cursors that it names.
struct declaration {
    view::document& document;
    std::string_view base_url;
    term_list terms; ///< Never empty.
    /// The URL of the resource that declares the value when it is of another origin than the document (a served sheet
    /// or served markup in a local page), else empty. What the value names is asked for as that resource's.
    std::string_view source = {};

    const tool::value& first() const { return terms.front(); }
    /// Whom a request for what the value names is made by: the declaring resource, else the text at `base_url`.
    std::string_view requester() const { return source.empty() ? base_url : source; }
    dom::image_ref image_at(std::string_view url) const { return document.image_ref_for(url, requester()); }
    bool is_just(length_keyword keyword) const { return terms.size() == 1 && is_keyword_term(first(), keyword); }
};

} // namespace css
