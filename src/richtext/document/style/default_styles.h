#pragma once

#include "dom/attribute_list.h"
#include "richtext/document/style/style.h"
#include "richtext/document/tags.h"

namespace richtext {

/// The declarations that every element or format of a tag starts from. An A has the look of a link when it has an href.
const style& tag_default_style(tag id, const dom::attribute_list& attributes);

} // namespace richtext
