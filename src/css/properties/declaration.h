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

    const tool::value& first() const { return terms.front(); }
    dom::image_ref image_at(std::string_view url) const { return document.image_ref_for(url, base_url); }
    bool is_just(length_keyword keyword) const { return terms.size() == 1 && is_keyword_term(first(), keyword); }
};

} // namespace css
