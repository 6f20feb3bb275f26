#pragma once

// The URLs of a document's content are 16-bit text, so that no character is lost; base URLs are the engine's narrow
// ones.

#include "tool/url.h"

namespace richtext {

/// `url` completed from `base`; as it is when it needs no base, or when `base` is none.
tool::ustring resolve_url(const tool::url& base, const tool::ustring& url);

/// The "src" that an image keeps: resolved, with forward slashes and, unless it goes to a server, without escapes.
tool::ustring image_source_url(const tool::url& base, const tool::ustring& url);

/// `url` as a saved document has it: relative to `base` where that can be, and without a final '/'.
tool::ustring relative_url(const tool::url& base, const tool::ustring& url);

/// The scheme of the images that a document holds itself. The image's id follows it.
inline constexpr std::string_view embedded_scheme = "cid:";

/// Whether a character can be part of an address that is typed into the text.
bool is_link_char(wchar_t unit);

/// What a typed word links to, with the scheme that it lacks; empty when the word is no address.
tool::string link_target(std::string_view word);

} // namespace richtext
